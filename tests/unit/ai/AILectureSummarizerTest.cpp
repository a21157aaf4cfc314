/*
 * Checks AILectureSummarizer over a FakeLanguageModel. It covers how model availability maps to
 * summary availability, and that a run sends its requests and progress off the main thread but
 * delivers its completion on it. It also checks that a destroyed context or summarizer silences
 * the callback, and which notice each availability gets. The tests wait with spinUntil, so posted
 * completions are delivered while they wait.
 */
#include "ai/AILectureSummarizer.h"
#include "core/Localization.h"
#include "core/MainQueue.h"
#include "fakes/FakeLanguageModel.h"

#include "EventLoopWait.h"
#include "QtTextPrinters.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;

namespace {

using Outcome = AILectureSummarizer::Outcome;

// Starts a run with no progress callback and no context, then spins for up to ten seconds. An
// empty result means no completion arrived.
std::optional<Outcome> summarizeAndWait(AILectureSummarizer& summarizer, std::vector<LectureSummaryCue> cues,
                                        const QString& locale = u"en-US"_s) {
  std::optional<Outcome> outcome;
  summarizer.summarize(std::move(cues), locale, {}, nullptr, [&](Outcome result) { outcome = std::move(result); });
  spinUntil([&] { return outcome.has_value(); }, std::chrono::seconds(10));
  return outcome;
}

// A wrong outcome fails the expectation here and yields a default error, so the caller's
// comparison still runs instead of reading the wrong variant.
LectureSummaryError errorOf(const std::optional<Outcome>& outcome) {
  EXPECT_TRUE(outcome && std::holds_alternative<LectureSummaryError>(*outcome));
  return outcome && std::holds_alternative<LectureSummaryError>(*outcome) ? std::get<LectureSummaryError>(*outcome)
                                                                          : LectureSummaryError{};
}

}  // namespace

TEST(AILectureSummarizer, availabilityFollowsTheLocalServer) {
  FakeLanguageModel model;
  AILectureSummarizer summarizer(model);
  struct Row {
    LanguageModelAvailability model;
    LectureSummaryAvailability summary;
  };
  // Both noServer and modelMissing map to modelNotReady, and only addressNotLocal maps to
  // deviceNotEligible.
  const Row rows[] = {
      {LanguageModelAvailability::available, LectureSummaryAvailability::available},
      {LanguageModelAvailability::noServer, LectureSummaryAvailability::modelNotReady},
      {LanguageModelAvailability::modelMissing, LectureSummaryAvailability::modelNotReady},
      {LanguageModelAvailability::addressNotLocal, LectureSummaryAvailability::deviceNotEligible},
  };
  for (const Row& row : rows) {
    model.setAvailability(row.model);
    // No locale is refused: a local model's languages are not known.
    for (const QString& locale : {u"ko-KR"_s, u"en-US"_s, u"ja-JP"_s, u"xx"_s}) {
      EXPECT_EQ(summarizer.availability(locale), row.summary);
    }
  }
}

TEST(AILectureSummarizer, availabilityIsCheckedBeforeTheCues) {
  FakeLanguageModel model;
  model.setAvailability(LanguageModelAvailability::noServer);
  AILectureSummarizer summarizer(model);
  // Empty cues are an error too, so getting the unavailable error shows the availability check
  // came first; exactly one check was made.
  EXPECT_EQ(errorOf(summarizeAndWait(summarizer, {})),
            LectureSummaryError::unavailableBecause(LectureSummaryAvailability::modelNotReady));
  EXPECT_EQ(model.checks(), 1);

  model.setAvailability(LanguageModelAvailability::available);
  // Once the model is available, empty cues fail as an empty transcript and no request is sent.
  EXPECT_EQ(errorOf(summarizeAndWait(summarizer, {})), LectureSummaryError{LectureSummaryError::Kind::emptyTranscript});
  EXPECT_TRUE(model.requests().empty());
}

TEST(AILectureSummarizer, runsOffTheMainThreadAndCompletesOnIt) {
  FakeLanguageModel model;
  std::atomic<bool> requestedOnMain = false;
  // The script runs inside the model request, so it records which thread the request ran on.
  model.setScript([&](const QString&) {
    if (MainQueue::isCurrentThreadMain()) requestedOnMain = true;
    return FakeLanguageModel::answer(u"Title: Cells\n- Cells divide into two."_s);
  });
  AILectureSummarizer summarizer(model);
  std::atomic<int> reportsOnMain = 0;
  std::atomic<int> reports = 0;
  std::optional<Outcome> outcome;
  bool completedOnMain = false;
  QObject context;
  // One short cue makes one part, and a single-part run reports progress three times.
  summarizer.summarize({{0, 2, u"Cells divide."_s}}, u"ko-KR"_s,
                       [&](double, int, int) {
                         ++reports;
                         if (MainQueue::isCurrentThreadMain()) ++reportsOnMain;
                       },
                       &context, [&](Outcome result) {
                         completedOnMain = MainQueue::isCurrentThreadMain();
                         outcome = std::move(result);
                       });
  ASSERT_TRUE(spinUntil([&] { return outcome.has_value(); }, std::chrono::seconds(10)));
  EXPECT_TRUE(completedOnMain);
  EXPECT_FALSE(requestedOnMain);
  EXPECT_EQ(reports, 3);
  // None of the three progress reports runs on the main thread, unlike the completion.
  EXPECT_EQ(reportsOnMain, 0);
  ASSERT_TRUE(std::holds_alternative<LectureSummaryResult>(*outcome));
  EXPECT_EQ(std::get<LectureSummaryResult>(*outcome).sections.front().title, u"Cells"_s);
  // Korean locale, Korean prompts.
  EXPECT_TRUE(model.requests().front().prompt.startsWith(u"다음은 강의 녹취록의 한 구간이다."_s));
}

TEST(AILectureSummarizer, noCompletionReachesAContextThatIsGone) {
  FakeLanguageModel model;
  model.setScript([](const QString&) { return FakeLanguageModel::answer(u"Title: T\n- A usable point."_s); });
  AILectureSummarizer summarizer(model);
  bool completed = false;
  // The context is on the heap so it can be destroyed while the run is still pending.
  auto context = std::make_unique<QObject>();
  summarizer.summarize({{0, 2, u"x"_s}}, u"en-US"_s, {}, context.get(), [&](Outcome) { completed = true; });
  context.reset();
  // A second run tells when the first one's completion would have arrived.
  EXPECT_TRUE(summarizeAndWait(summarizer, {{0, 2, u"x"_s}}).has_value());
  // The extra spinning gives a late completion the chance to arrive before the check.
  spinFor(std::chrono::milliseconds(50));
  EXPECT_FALSE(completed);
}

TEST(AILectureSummarizer, aSummarizerGoneMidRunStopsAtItsCurrentRequest) {
  FakeLanguageModel model;
  std::atomic<int> started = 0;
  model.setScript([&](const QString&) {
    ++started;
    QThread::msleep(20);
    return FakeLanguageModel::failure();
  });
  std::vector<LectureSummaryCue> cues;
  // Each cue starts 400 s after the previous one, so every cue is its own part, 200 in all.
  for (int i = 0; i < 200; ++i) cues.push_back({i * 400.0, i * 400.0 + 5, u"part"_s});
  bool completed = false;
  {
    AILectureSummarizer summarizer(model);
    // The loop after this waits until the first request is under way, so the summarizer leaves
    // scope mid-run rather than before the run starts.
    summarizer.summarize(cues, u"en-US"_s, {}, nullptr, [&](Outcome) { completed = true; });
    while (started == 0) QThread::msleep(1);
  }
  // 200 failing parts would take 400 requests; the run stopped after the
  // one under way.
  EXPECT_LE(started, 2);
  // The completion is never called, even after the summarizer is gone and events have been
  // processed.
  spinFor(std::chrono::milliseconds(50));
  EXPECT_FALSE(completed);
}

TEST(AILectureSummarizer, aCheckAsksTheModelOffTheMainThreadAndAnswersOnIt) {
  FakeLanguageModel model;
  model.setAvailability(LanguageModelAvailability::modelMissing);
  AILectureSummarizer summarizer(model);
  std::optional<LectureSummaryAvailability> answer;
  bool onMain = false;
  QObject context;
  summarizer.checkAvailability(u"en-US"_s, &context, [&](LectureSummaryAvailability availability) {
    answer = availability;
    onMain = MainQueue::isCurrentThreadMain();
  });
  ASSERT_TRUE(spinUntil([&] { return answer.has_value(); }, std::chrono::seconds(5)));
  // modelMissing maps to modelNotReady here, as in the availability table.
  EXPECT_EQ(*answer, LectureSummaryAvailability::modelNotReady);
  EXPECT_TRUE(onMain);
  EXPECT_EQ(model.checks(), 1);

  // A view gone before the answer hears nothing.
  bool heard = false;
  auto gone = std::make_unique<QObject>();
  summarizer.checkAvailability(u"en-US"_s, gone.get(), [&](LectureSummaryAvailability) { heard = true; });
  gone.reset();
  // Reaching a second model check shows the check really ran, so any silence afterward comes from
  // the destroyed context.
  ASSERT_TRUE(spinUntil([&] { return model.checks() == 2; }, std::chrono::seconds(5)));
  spinFor(std::chrono::milliseconds(50));
  EXPECT_FALSE(heard);
}

TEST(AILectureSummarizer, noticesSayWhatIsTrueOnThisComputer) {
  FakeLanguageModel model;
  model.setEndpoint({u"http://127.0.0.1:11434"_s, {}});
  AILectureSummarizer summarizer(model);
  // The language is process-wide state; the last loop below leaves it set to English.
  L10n::setCurrent(AppLanguage::en);
  EXPECT_EQ(summarizer.unavailableMessage(LectureSummaryAvailability::available), QString());
  EXPECT_EQ(summarizer.unavailableMessage(LectureSummaryAvailability::modelNotReady),
            u"No local model server with a model is answering at http://127.0.0.1:11434. Start a local model server "
            u"on this computer (Ollama, llama.cpp's server, LM Studio…) with a model, then try again."_s);
  // Once a model is named, both sentences of the notice name it.
  model.setEndpoint({u"http://localhost:8080"_s, u"qwen2.5:7b"_s});
  EXPECT_EQ(summarizer.unavailableMessage(LectureSummaryAvailability::modelNotReady),
            u"No local model server with the model qwen2.5:7b is answering at http://localhost:8080. Start a local "
            u"model server on this computer (Ollama, llama.cpp's server, LM Studio…) with the model qwen2.5:7b, then "
            u"try again."_s);
  // A network address may be this computer's own: the notice names the real
  // rule, loopback addresses only, and claims nothing about the computer.
  model.setEndpoint({u"http://192.168.1.5:11434"_s, {}});
  EXPECT_EQ(summarizer.unavailableMessage(LectureSummaryAvailability::deviceNotEligible),
            u"AI summary only uses a model server at a loopback address (127.0.0.0/8, ::1, localhost), so the "
            u"transcript never leaves through a network interface. http://192.168.1.5:11434 is not a loopback "
            u"address. Everything else still works."_s);

  L10n::setCurrent(AppLanguage::ko);
  EXPECT_EQ(summarizer.unavailableMessage(LectureSummaryAvailability::deviceNotEligible),
            u"AI 요약은 루프백 주소(127.0.0.0/8, ::1, localhost)의 모델 서버만 써서, 자막 내용이 네트워크 인터페이스로 "
            u"나가지 않아요. 설정된 주소(http://192.168.1.5:11434)는 루프백 주소가 아니어서 쓰지 않아요. 다른 기능은 "
            u"그대로 쓸 수 있어요."_s);
  model.setEndpoint({u"http://127.0.0.1:11434"_s, {}});
  EXPECT_EQ(summarizer.unavailableMessage(LectureSummaryAvailability::modelNotReady),
            u"주소(http://127.0.0.1:11434)에서 모델을 갖춘 로컬 모델 서버가 응답하지 않아요. 이 컴퓨터에서 로컬 모델 서버"
            u"(Ollama, llama.cpp 서버, LM Studio 등)를 켜고 모델을 준비한 뒤 다시 시도해 주세요."_s);

  // No notice names another system's AI feature, version or computer.
  for (AppLanguage language : {AppLanguage::ko, AppLanguage::en}) {
    L10n::setCurrent(language);
    // Every listed value must give a non-empty notice in both languages; only available gives an
    // empty one, as checked above.
    for (auto availability : {LectureSummaryAvailability::osTooOld, LectureSummaryAvailability::appleIntelligenceOff,
                              LectureSummaryAvailability::deviceNotEligible, LectureSummaryAvailability::modelNotReady,
                              LectureSummaryAvailability::languageNotSupported, LectureSummaryAvailability::unavailable}) {
      const QString notice = summarizer.unavailableMessage(availability);
      EXPECT_FALSE(notice.isEmpty());
      for (const QString& word : {u"Mac"_s, u"맥"_s, u"macOS"_s, u"Apple"_s, u"Siri"_s, u"시스템 설정"_s}) {
        EXPECT_FALSE(notice.contains(word)) << notice.toStdString();
      }
    }
  }
}
