/*
 * Tests LocalServerLanguageModel directly against FakeModelServer. The tests cover matching
 * against the model list, the shape of each chat request, telling overflows from other failures,
 * time limits and cancelling. They also check the cached availability and the refusal of
 * non-loopback addresses and redirects. Blocking calls run on a worker thread through offMain
 * while this thread keeps its event loop spinning.
 */
#include "platform/llm/http/LocalServerLanguageModel.h"

#include "EventLoopWait.h"
#include "FakeModelServer.h"
#include "QtTextPrinters.h"

#include <QElapsedTimer>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <future>
#include <mutex>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Reply = FakeModelServer::Reply;
using Outcome = LanguageModelReply::Outcome;

namespace {

// Requests block their thread, as they do on the summary's own thread.
template <typename F>
auto offMain(F work) {
  // std::launch::async starts the work on a new thread. The loop polls the future without blocking
  // until it is ready or 20 s pass. get() then returns the value, or it rethrows what the work
  // threw.
  auto result = std::async(std::launch::async, std::move(work));
  EXPECT_TRUE(spinUntil([&] { return result.wait_for(0ms) == std::future_status::ready; }, 20s));
  return result.get();
}

// The endpoint is a callable that the model asks on each use, returning fixed copies here. An
// empty model name lets the server's list decide.
LocalServerLanguageModel modelAt(QString address, QString model = {},
                                 LocalServerLanguageModel::Limits limits = LocalServerLanguageModel::Limits()) {
  return LocalServerLanguageModel([address, model] { return LanguageModelEndpoint{address, model}; }, limits);
}

// A loopback port where nothing listens.
quint16 closedPort() {
  // A freshly closed ephemeral port is expected to refuse connections, which lets calls fail fast
  // rather than time out.
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 port = probe.serverPort();
  probe.close();
  return port;
}

}  // namespace

TEST(LocalServerLanguageModel, isAvailableWhenTheServerListsTheModel) {
  FakeModelServer server;
  server.setModels({u"llama3.2:latest"_s, u"qwen2.5:7b"_s});
  struct Row {
    QString configured;
    LanguageModelAvailability availability;
  };
  // An empty name accepts any listed model, and a full id matches exactly. "llama3.2" is also
  // accepted against "llama3.2:latest", while an unlisted name is modelMissing.
  const Row rows[] = {
      {u""_s, LanguageModelAvailability::available},
      {u"qwen2.5:7b"_s, LanguageModelAvailability::available},
      {u"llama3.2"_s, LanguageModelAvailability::available},
      {u"mistral"_s, LanguageModelAvailability::modelMissing},
  };
  for (const Row& row : rows) {
    LocalServerLanguageModel model = modelAt(server.address(), row.configured);
    EXPECT_EQ(offMain([&] { return model.checkAvailability(u"ko-KR"_s); }), row.availability) << row.configured.toStdString();
  }
  // With no models listed, even an unnamed model is modelMissing.
  server.setModels({});
  LocalServerLanguageModel model = modelAt(server.address());
  EXPECT_EQ(offMain([&] { return model.checkAvailability(u"ko-KR"_s); }), LanguageModelAvailability::modelMissing);
}

TEST(LocalServerLanguageModel, asksOneSelfContainedRequestWithTheFirstListedModel) {
  FakeModelServer server;
  server.setModels({u"first-model"_s, u"second-model"_s});
  server.on(u"^Summarize"_s, Reply::answer(u"- A point."_s));
  LocalServerLanguageModel model = modelAt(server.address());
  // Two separate calls must each send exactly two messages. Nothing from the first call is carried
  // into the second.
  for (int i = 0; i < 2; ++i) {
    const LanguageModelReply reply = offMain([&] { return model.respond(u"Be brief."_s, u"Summarize %1"_s.arg(i), 0.3); });
    EXPECT_EQ(reply.outcome, Outcome::answered);
    EXPECT_EQ(reply.text, u"- A point."_s);
  }
  const std::vector<FakeModelServer::Request> requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(requests[i].model, u"first-model"_s);
    EXPECT_EQ(requests[i].instructions, u"Be brief."_s);
    EXPECT_EQ(requests[i].prompt, u"Summarize %1"_s.arg(i));
    EXPECT_EQ(requests[i].messages, 2);
    EXPECT_EQ(requests[i].temperature, 0.3);
    EXPECT_FALSE(requests[i].streamed);
    EXPECT_FALSE(requests[i].hasTokenLimit);
  }
}

TEST(LocalServerLanguageModel, tellsAnOverflowFromOtherFailures) {
  FakeModelServer server;
  server.setContextLimit(100);
  // Overflows arrive in three forms: the server's own context error, a 400 with the code
  // context_length_exceeded, and a 200 whose body carries an error string. All three must map to
  // contextOverflow, while 500, 503 and an unscripted prompt map to failed.
  server.on(u"^openai"_s, Reply::raw(400, R"({"error":{"message":"Too long","code":"context_length_exceeded"}})"));
  server.on(u"^lmstudio"_s, Reply::raw(200, R"({"error":"Trying to keep the first 900 tokens when context the overflows."})"));
  server.on(u"^fail"_s, Reply::failure());
  server.on(u"^busy"_s, Reply::raw(503, R"({"error":{"message":"Loading model"}})"));
  LocalServerLanguageModel model = modelAt(server.address(), u"fake-lecture-model"_s);
  struct Row {
    QString prompt;
    Outcome outcome;
  };
  const Row rows[] = {
      {QString(200, u'x'), Outcome::contextOverflow},
      {u"openai"_s, Outcome::contextOverflow},
      {u"lmstudio"_s, Outcome::contextOverflow},
      {u"fail"_s, Outcome::failed},
      {u"busy"_s, Outcome::failed},
      {u"unscripted"_s, Outcome::failed},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(offMain([&] { return model.respond(u"i"_s, row.prompt, 0.3); }).outcome, row.outcome)
        << row.prompt.left(20).toStdString();
  }
}

TEST(LocalServerLanguageModel, noServerListeningIsReportedAtOnce) {
  // Time limits far longer than the test's own wait: only a refused
  // connection can end these calls in time.
  LocalServerLanguageModel model =
      modelAt(u"http://127.0.0.1:%1"_s.arg(closedPort()), u"m"_s, {std::chrono::minutes(5), std::chrono::minutes(5), 5s});
  QElapsedTimer elapsed;
  elapsed.start();
  EXPECT_EQ(offMain([&] { return model.checkAvailability(u"en-US"_s); }), LanguageModelAvailability::noServer);
  EXPECT_EQ(offMain([&] { return model.respond(u"i"_s, u"p"_s, 0.3); }).outcome, Outcome::failed);
  // Both calls must return within 20 s, far short of their five-minute limits.
  EXPECT_LT(elapsed.elapsed(), 20000);
}

TEST(LocalServerLanguageModel, aServerThatNeverAnswersMeetsTheTimeLimits) {
  FakeModelServer server;
  server.setModelListSilent(true);
  server.on(u"."_s, Reply::silence());
  // The first two limits are 300 ms and 400 ms. The timings below show the availability check
  // lasting at least the first and the chat request at least the second.
  LocalServerLanguageModel model = modelAt(server.address(), u"fake-lecture-model"_s, {300ms, 400ms, 5s});
  QElapsedTimer elapsed;
  elapsed.start();
  EXPECT_EQ(offMain([&] { return model.checkAvailability(u"en-US"_s); }), LanguageModelAvailability::noServer);
  EXPECT_GE(elapsed.elapsed(), 300);
  elapsed.restart();
  const LanguageModelReply reply = offMain([&] { return model.respond(u"i"_s, u"p"_s, 0.3); });
  EXPECT_EQ(reply.outcome, Outcome::failed);
  EXPECT_GE(elapsed.elapsed(), 400);
  // Only one chat request arrives at the server, so the timed-out request was not sent again.
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST(LocalServerLanguageModel, aStopEndsARequestUnderWay) {
  FakeModelServer server;
  server.on(u"."_s, Reply::silence());
  LocalServerLanguageModel model = modelAt(server.address(), u"fake-lecture-model"_s);
  std::stop_source stop;
  auto reply = std::async(std::launch::async, [&] { return model.respond(u"i"_s, u"p"_s, 0.3, stop.get_token()); });
  // The stop is requested only after the server has recorded the request, so it lands while the
  // reply is awaited.
  ASSERT_TRUE(spinUntil([&] { return !server.requests().empty(); }, 10s));
  stop.request_stop();
  ASSERT_TRUE(spinUntil([&] { return reply.wait_for(0ms) == std::future_status::ready; }, 10s));
  EXPECT_EQ(reply.get().outcome, Outcome::failed);
}

TEST(LocalServerLanguageModel, availabilityNeverWaitsForTheServer) {
  FakeModelServer server;
  server.setModelListSilent(true);
  LocalServerLanguageModel model = modelAt(server.address(), {}, {2s, 5s, 5s});
  QElapsedTimer elapsed;
  elapsed.start();
  // Asked at every drawing of the summary card, on the main thread.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(model.availability(u"ko-KR"_s, {}), LanguageModelAvailability::noServer);
  EXPECT_LT(elapsed.elapsed(), 1000);
  // One background check at a time.
  EXPECT_TRUE(spinUntil([&] { return server.connections() >= 1; }, 5s));
  spinFor(100ms);
  // After 100 more ms there is still one connection: the repeated calls started a single
  // background check.
  EXPECT_EQ(server.connections(), 1);
}

TEST(LocalServerLanguageModel, availabilityIsRefreshedWhenOld) {
  FakeModelServer server;
  // The third limit, 200 ms, is the age after which a known availability is checked again.
  LocalServerLanguageModel model = modelAt(server.address(), u"fake-lecture-model"_s, {3s, 5s, 200ms});
  EXPECT_TRUE(spinUntil([&] { return model.availability(u"ko-KR"_s, {}) == LanguageModelAvailability::available; }, 5s));
  server.setModels({u"another-model"_s});
  // Still the known answer right after the change...
  EXPECT_EQ(model.availability(u"ko-KR"_s, {}), LanguageModelAvailability::available);
  // ...and the new one once the known answer is old.
  EXPECT_TRUE(spinUntil([&] { return model.availability(u"ko-KR"_s, {}) == LanguageModelAvailability::modelMissing; }, 5s));
}

TEST(LocalServerLanguageModel, aChangedAddressIsNotAnsweredFromTheOldOne) {
  FakeModelServer server;
  // Read by the background check too.
  std::mutex mutex;
  QString address = server.address();
  auto setAddress = [&](QString changed) {
    std::lock_guard lock(mutex);
    address = std::move(changed);
  };
  // The endpoint lambda reads address under the mutex, because setAddress changes it from this
  // thread while a background check may read it.
  LocalServerLanguageModel model(
      [&] {
        std::lock_guard lock(mutex);
        return LanguageModelEndpoint{address, {}};
      },
      {3s, 5s, std::chrono::hours(1)});
  ASSERT_EQ(offMain([&] { return model.checkAvailability(u"ko-KR"_s); }), LanguageModelAvailability::available);
  setAddress(u"http://127.0.0.1:%1"_s.arg(closedPort()));
  // The cached "available" belongs to the old address, so the first answer after the change is
  // already noServer.
  EXPECT_EQ(model.availability(u"ko-KR"_s, {}), LanguageModelAvailability::noServer);
  setAddress(u"http://192.0.2.1:11434"_s);
  // The test expects a non-loopback address to be reported as addressNotLocal straight from
  // availability.
  EXPECT_EQ(model.availability(u"ko-KR"_s, {}), LanguageModelAvailability::addressNotLocal);
}

TEST(LocalServerLanguageModel, nothingIsSentToAnAddressOfAnotherComputer) {
  FakeModelServer server;
  // An address outside this computer is refused before any connection is
  // tried, so neither call waits for its (long) time limit.
  LocalServerLanguageModel model =
      modelAt(u"http://192.0.2.1:%1"_s.arg(server.port()), u"m"_s, {std::chrono::minutes(5), std::chrono::minutes(5), 5s});
  EXPECT_EQ(offMain([&] { return model.checkAvailability(u"en-US"_s); }), LanguageModelAvailability::addressNotLocal);
  EXPECT_EQ(offMain([&] { return model.respond(u"i"_s, u"p"_s, 0.3); }).outcome, Outcome::failed);
}

TEST(LocalServerLanguageModel, aRedirectIsNotFollowed) {
  FakeModelServer elsewhere;
  elsewhere.on(u"."_s, Reply::answer(u"- Leaked."_s));
  FakeModelServer server;
  // The redirect points at a second fake server. Its connection count staying at 0 shows that the
  // redirect was not followed.
  server.on(u"."_s, Reply::redirect(elsewhere.address() + u"/v1/chat/completions"_s));
  LocalServerLanguageModel model = modelAt(server.address(), u"fake-lecture-model"_s);
  EXPECT_EQ(offMain([&] { return model.respond(u"i"_s, u"the transcript"_s, 0.3); }).outcome, Outcome::failed);
  EXPECT_EQ(elsewhere.connections(), 0);
}
