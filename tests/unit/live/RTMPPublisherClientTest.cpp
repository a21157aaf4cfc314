/*
 * Drives RTMPPublisherClient against FakeStreamConnector links that play the server side of RTMP,
 * checking the bytes the client writes and the quality states it reports. A test builds the client
 * with make, calls start, waits for the connector to open a link, then feeds the link the
 * handshake and command answers; RtmpWire builds those answers and parses the client's sends back
 * into messages. Reports come through onStateChanged, which must run on the application thread,
 * and key frame requests through onRequestImmediateKeyframe. The tests cover set-up order,
 * resending of headers and metadata, dropping under backlog, retry counting, and failures that end
 * without a retry.
 */
#include "EventLoopWait.h"
#include "RtmpWire.h"
#include "core/Localization.h"
#include "fakes/FakeStreamConnector.h"
#include "live/RTMPPublisherClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using State = LiveSignalQuality::State;

namespace {

const QString streamKey = u"secret-key-7731"_s;

// One handshake block of 1536 copies of a single byte, so the client's echo of it can be compared
// exactly.
QByteArray handshakeBlock(char fill) { return QByteArray(1536, fill); }

// The server's side of a publish set-up, up to and including its answer to
// createStream.
void answerUpToPublish(FakeLink& link) {
  // The reply is the version byte 3 with S1 filled with s and S2 with t, then a type 1 message
  // setting the chunk size to 4096, then the answers to connect and to createStream, the latter
  // giving stream id 1.
  link.ready();
  link.receive('\x03' + handshakeBlock('s') + handshakeBlock('t'));
  link.receive(RtmpWire::serverMessage(2, 1, 0, RtmpWire::bigEndian32(4096)));
  link.receive(RtmpWire::serverMessage(3, 20, 0, RtmpWire::connectResult(), 4096));
  link.receive(RtmpWire::serverMessage(3, 20, 0, RtmpWire::createStreamResult(1), 4096));
}

void publishOn(FakeLink& link) {
  answerUpToPublish(link);
  // The NetStream.Publish.Start status on stream 1 is what lets the client begin sending media.
  link.receive(RtmpWire::serverMessage(
      5, 20, 1, RtmpWire::onStatus("status", "NetStream.Publish.Start", "Start publishing"), 4096));
}

// The messages the client sent on a link after the two raw handshake blocks.
std::vector<RtmpWire::Message> messagesOf(const FakeLink& link) {
  std::vector<RtmpWire::Message> messages;
  const auto sent = link.sent();
  // Sends 0 and 1 are the raw C0+C1 block and C2, so parsing starts at index 2.
  for (size_t i = 2; i < sent.size(); ++i) {
    auto message = RtmpWire::parseOne(sent[i]);
    EXPECT_TRUE(message) << "send " << i << " is not exactly one message";
    if (message) messages.push_back(*message);
  }
  return messages;
}

bool startsWithString(const QByteArray& payload, const QByteArray& name) {
  return payload.startsWith(RtmpWire::string(name));
}

// Compact descriptions of message sequences: "type/chunk stream".
std::vector<std::string> shapes(const std::vector<RtmpWire::Message>& messages, size_t from = 0) {
  std::vector<std::string> out;
  for (size_t i = from; i < messages.size(); ++i) {
    out.push_back(std::to_string(messages[i].typeId) + "/" + std::to_string(messages[i].chunkStreamId));
  }
  return out;
}

class PublisherClientTest : public ::testing::Test {
 protected:
  void SetUp() override { L10n::setCurrent(AppLanguage::en); }
  void TearDown() override {
    if (client) client->stop();
    client.reset();
  }

  // Fails the test if the URL does not parse; every test uses the same stream key, so failure
  // messages can be checked for it.
  void make(RtmpClientTiming timing, const QString& url = u"rtmp://ingest.example/live"_s) {
    const auto endpoint = RtmpEndpoint::parse(url, streamKey);
    ASSERT_TRUE(endpoint);
    client = std::make_unique<RTMPPublisherClient>(*endpoint, connector, timing);
    // The thread check makes a report from any other thread fail the test.
    client->onStateChanged = [this](const LiveSignalQuality& quality) {
      EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
      reports.push_back(quality);
    };
    client->onRequestImmediateKeyframe = [this] { ++keyframeRequests; };
  }
  void make() { make(fast); }

  // Returns the link with this index once the connector has opened more than index links, or when
  // the limit runs out; callers assert on the result.
  std::shared_ptr<FakeLink> waitForLink(size_t index, std::chrono::milliseconds limit = 3s) {
    spinUntil([&] { return connector->openCount() > index; }, limit);
    return connector->link(index);
  }

  bool waitForQuality(const LiveSignalQuality& wanted, std::chrono::milliseconds limit = 3s) {
    return spinUntil([&] { return client->currentQuality() == wanted; }, limit);
  }

  // Sets the bytes waiting to be written to exactly `target`, by a key frame
  // (never dropped) and then reporting the surplus as written.
  void setPending(FakeLink& link, int64_t target) {
    const int64_t now = client->pendingSendBytes();
    if (target > now) {
      client->sendVideoTag(QByteArray(target - now, '\x17'), 0, true);
      link.settle();
    }
    link.handToKernel(client->pendingSendBytes() - target);
    ASSERT_EQ(client->pendingSendBytes(), target);
  }

  int countVideo(const FakeLink& link, char marker) {
    int count = 0;
    // Only one-byte payloads equal to marker are counted, so setPending's long padding frames
    // never are; type 9 is video and type 8 is audio.
    for (const auto& message : messagesOf(link)) count += message.typeId == 9 && message.payload == QByteArray(1, marker);
    return count;
  }
  int countAudio(const FakeLink& link, char marker) {
    int count = 0;
    for (const auto& message : messagesOf(link)) count += message.typeId == 8 && message.payload == QByteArray(1, marker);
    return count;
  }

  // As the tests use them: 20 ms between attempts, a 10 s connect timeout and a 10 s limit for
  // reaching publish.
  const RtmpClientTiming fast{20ms, 10s, 10s};
  std::shared_ptr<FakeStreamConnector> connector = std::make_shared<FakeStreamConnector>();
  std::unique_ptr<RTMPPublisherClient> client;
  std::vector<LiveSignalQuality> reports;
  // Atomic, so the test can read it whatever thread the callback runs on.
  std::atomic<int> keyframeRequests{0};
};

}  // namespace

TEST_F(PublisherClientTest, setsUpThePublishingStreamInOrder) {
  make(fast, u"rtmps://ingest.example/app"_s);
  client->start();
  const auto link = waitForLink(0);
  ASSERT_TRUE(link);
  EXPECT_EQ(link->target().host, u"ingest.example"_s);
  // rtmps with no port goes to 443 over TLS.
  EXPECT_EQ(link->target().port, 443);
  EXPECT_TRUE(link->target().useTls);
  EXPECT_EQ(link->target().connectTimeout, 10s);

  publishOn(*link);
  const auto sent = link->sent();
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0].size(), 1537);
  // The first send is C0, the version byte 3, joined to C1, whose first eight bytes are zero; 1 +
  // 1536 = 1537.
  EXPECT_EQ(sent[0].first(9), QByteArray::fromHex("03 00000000 00000000"));
  EXPECT_EQ(sent[1], handshakeBlock('s'));  // C2 is S1

  const auto messages = messagesOf(*link);
  // A chunk size message on chunk stream 2; connect, releaseStream, FCPublish and createStream as
  // commands on 3; publish on 8.
  EXPECT_EQ(shapes(messages), (std::vector<std::string>{"1/2", "20/3", "20/3", "20/3", "20/3", "20/8"}));
  ASSERT_EQ(messages.size(), 6u);
  // The client's own chunk size is 4096, written as a big-endian 32-bit value.
  EXPECT_EQ(messages[0].payload, QByteArray::fromHex("00001000"));
  const char* names[] = {"", "connect", "releaseStream", "FCPublish", "createStream", "publish"};
  for (size_t i = 1; i < messages.size(); ++i) EXPECT_TRUE(startsWithString(messages[i].payload, names[i])) << i;
  EXPECT_EQ(messages[5].streamId, 1u);

  EXPECT_EQ(client->currentQuality(), LiveSignalQuality(State::good));
  EXPECT_EQ(keyframeRequests, 1);
  // Connecting is the initial value: only the change is reported.
  ASSERT_TRUE(spinUntil([&] { return !reports.empty(); }));
  spinFor(50ms);
  EXPECT_EQ(reports, std::vector<LiveSignalQuality>{LiveSignalQuality(State::good)});
}

TEST_F(PublisherClientTest, sendsMetadataAndHeadersBeforeMediaAndOnlyOnceAfterTheVideoHeader) {
  make();
  client->configureMetadata(1280, 720, 30, 2500);
  client->updateSequenceHeaders(std::nullopt, QByteArray("\xaf\x00\x12\x10", 4));
  client->start();
  const auto link = waitForLink(0);
  // Media before the publish start is dropped.
  client->sendAudioTag("early", 0);
  answerUpToPublish(*link);
  const size_t beforeStart = messagesOf(*link).size();
  link->receive(RtmpWire::serverMessage(
      5, 20, 1, RtmpWire::onStatus("status", "NetStream.Publish.Start", "Start publishing"), 4096));
  // Right after publish start come metadata (type 18) and the audio header, both on chunk stream
  // 4; the early audio tag is not among them.
  EXPECT_EQ(shapes(messagesOf(*link), beforeStart), (std::vector<std::string>{"18/4", "8/4"}));

  // Without a video header, every audio message brings the two again.
  client->sendAudioTag("a", 23);
  link->settle();
  EXPECT_EQ(shapes(messagesOf(*link), beforeStart), (std::vector<std::string>{"18/4", "8/4", "18/4", "8/4", "8/4"}));

  const QByteArray avc("\x17\x00\x00\x00\x00\x01\x64", 7);
  // Once a video header is known, the next media brings metadata, the video header on 6, the audio
  // header and then the tag; passing the same video header again before the video tag sends no
  // headers a second time.
  client->updateSequenceHeaders(avc, std::nullopt);
  client->sendAudioTag("b", 46);
  client->updateSequenceHeaders(avc, std::nullopt);
  client->sendVideoTag("v", 50, true);
  link->settle();
  const auto messages = messagesOf(*link);
  EXPECT_EQ(shapes(messages, beforeStart),
            (std::vector<std::string>{"18/4", "8/4", "18/4", "8/4", "8/4", "18/4", "9/6", "8/4", "8/4", "9/6"}));
  const auto& last = messages.back();
  EXPECT_EQ(last.timestamp, 50u);
  EXPECT_EQ(last.streamId, 1u);
  // Fourth from the end is the video header, sent with timestamp 0 even though the audio tag
  // before it is at 46.
  EXPECT_EQ(messages[messages.size() - 4].payload, avc);
  EXPECT_EQ(messages[messages.size() - 4].timestamp, 0u);
}

TEST_F(PublisherClientTest, eachPublishStartsWithAKeyFrame) {
  make();
  client->updateSequenceHeaders(QByteArray("\x17\x00", 2), QByteArray("\xaf\x00", 2));
  client->start();
  const auto first = waitForLink(0);
  publishOn(*first);
  client->sendVideoTag("i", 0, false);
  client->sendVideoTag("K", 33, true);
  client->sendVideoTag("i", 66, false);
  first->settle();
  EXPECT_EQ(countVideo(*first, 'i'), 1);
  EXPECT_EQ(countVideo(*first, 'K'), 1);

  first->end();
  const auto second = waitForLink(1);
  publishOn(*second);
  // Each new publish asks again for a key frame.
  EXPECT_EQ(keyframeRequests, 2);
  client->sendVideoTag("i", 99, false);
  client->sendAudioTag("a", 99);
  client->sendVideoTag("K", 132, true);
  second->settle();
  // Headers, then the audio, then video from the key frame on.
  const auto messages = messagesOf(*second);
  // After the six set-up messages come the video and audio headers, the audio tag and then the key
  // frame; the non-key frame sent before the key frame is dropped.
  EXPECT_EQ(shapes(messages, 6), (std::vector<std::string>{"9/6", "8/4", "8/4", "9/6"}));
  EXPECT_EQ(messages.back().payload, QByteArray("K"));
}

TEST_F(PublisherClientTest, dropsVideoAndAudioAtTheirThresholdsButNeverKeyFrames) {
  make();
  client->updateSequenceHeaders(QByteArray("\x17\x00", 2), QByteArray("\xaf\x00", 2));
  client->start();
  const auto link = waitForLink(0);
  publishOn(*link);

  // Non-key video still passes at exactly 1,800,000 bytes waiting; one byte more drops both frames
  // and makes the state congested.
  setPending(*link, 1'800'000);
  client->sendVideoTag("i", 0, false);
  link->settle();
  EXPECT_EQ(countVideo(*link, 'i'), 1);
  EXPECT_EQ(client->currentQuality(), LiveSignalQuality(State::good));

  setPending(*link, 1'800'001);
  client->sendVideoTag("i", 0, false);
  client->sendVideoTag("i", 0, false);
  link->settle();
  EXPECT_EQ(countVideo(*link, 'i'), 1);
  EXPECT_EQ(client->currentQuality(), LiveSignalQuality(State::congested));

  // Even with 5,000,000 bytes waiting, a key frame is not dropped.
  setPending(*link, 5'000'000);
  client->sendVideoTag("K", 0, true);
  link->settle();
  EXPECT_EQ(countVideo(*link, 'K'), 1);

  // Between 600,000 and 1,800,000 a congested link stays congested.
  setPending(*link, 1'000'000);
  client->sendVideoTag("j", 0, false);
  link->settle();
  EXPECT_EQ(countVideo(*link, 'j'), 1);
  EXPECT_EQ(client->currentQuality(), LiveSignalQuality(State::congested));

  // Below 600,000 the state returns to good and non-key video is sent again.
  setPending(*link, 599'999);
  client->sendVideoTag("j", 0, false);
  link->settle();
  EXPECT_EQ(countVideo(*link, 'j'), 2);
  EXPECT_EQ(client->currentQuality(), LiveSignalQuality(State::good));

  setPending(*link, 2'500'000);
  client->sendAudioTag("A", 0);
  link->settle();
  EXPECT_EQ(countAudio(*link, 'A'), 1);
  // Audio is dropped only above 2,500,000, and dropping it leaves the state unchanged.
  setPending(*link, 2'500'001);
  client->sendAudioTag("A", 0);
  link->settle();
  EXPECT_EQ(countAudio(*link, 'A'), 1);
  EXPECT_EQ(client->currentQuality(), LiveSignalQuality(State::good));

  // Each change reported once, in order.
  ASSERT_TRUE(spinUntil([&] { return reports.size() >= 3; }));
  spinFor(50ms);
  EXPECT_EQ(reports, (std::vector<LiveSignalQuality>{LiveSignalQuality(State::good), LiveSignalQuality(State::congested),
                                                      LiveSignalQuality(State::good)}));
}

TEST_F(PublisherClientTest, aBacklogBeyondTheHardCapRebuildsTheLinkFromAKeyFrame) {
  make();
  client->updateSequenceHeaders(QByteArray("\x17\x00", 2), QByteArray("\xaf\x00", 2));
  client->start();
  const auto first = waitForLink(0);
  publishOn(*first);
  const QByteArray bigKeyFrame(4'000'000, '\x17');
  // Nothing is reported as written, so four frames of 4,000,000 bytes all stay waiting, at or
  // under pendingHardCap, and the link stays open.
  for (int i = 0; i < 4; ++i) client->sendVideoTag(bigKeyFrame, 0, true);
  first->settle();
  EXPECT_FALSE(first->closed());
  EXPECT_LE(client->pendingSendBytes(), RTMPPublisherClient::pendingHardCap);

  // The fifth takes the backlog past the cap: the link is closed, the backlog is discarded and a
  // new link is built, which asks for a key frame once it publishes.
  client->sendVideoTag(bigKeyFrame, 0, true);
  first->settle();
  EXPECT_TRUE(first->closed());
  EXPECT_EQ(client->pendingSendBytes(), 0);
  EXPECT_EQ(client->currentQuality(), LiveSignalQuality(State::reconnecting));

  const auto second = waitForLink(1);
  ASSERT_TRUE(second);
  publishOn(*second);
  EXPECT_EQ(client->currentQuality(), LiveSignalQuality(State::good));
  EXPECT_EQ(keyframeRequests, 2);
}

TEST_F(PublisherClientTest, oneLostLinkCountsOneRetryAndSixRetriesEndInFailure) {
  L10n::setCurrent(AppLanguage::ko);
  make();
  client->start();
  // Each link takes data, then fails, ends and fails again; these count as one loss, so the first
  // attempt and six retries make seven links before the final failure. The message joins a
  // localized prefix to the failure's text and never includes the stream key.
  for (size_t i = 0; i < 7; ++i) {
    const auto link = waitForLink(i);
    ASSERT_TRUE(link) << i;
    link->ready();
    link->receive(QByteArray(10, 'x'));
    // Two reports about the same connection: only the first counts.
    link->fail(ConnectionFailure::Kind::unreachable, u"연결이 거부됨"_s);
    link->end();
    link->fail(ConnectionFailure::Kind::unreachable, u"late"_s);
  }
  ASSERT_TRUE(waitForQuality(LiveSignalQuality::failed(u"연결 실패 (연결이 거부됨)"_s)));
  spinFor(200ms);
  EXPECT_EQ(connector->openCount(), 7u);
  EXPECT_EQ(reports.back(), LiveSignalQuality::failed(u"연결 실패 (연결이 거부됨)"_s));
  EXPECT_FALSE(reports.back().message.contains(streamKey));
}

TEST_F(PublisherClientTest, aLinkRefusedSixTimesThenAcceptedPublishes) {
  make();
  client->start();
  // Six refusals before any publish still leave a seventh attempt.
  for (size_t i = 0; i < 6; ++i) waitForLink(i)->fail(ConnectionFailure::Kind::unreachable, u"Connection refused"_s);
  const auto accepted = waitForLink(6);
  ASSERT_TRUE(accepted);
  EXPECT_EQ(client->currentQuality(), LiveSignalQuality(State::reconnecting));
  publishOn(*accepted);
  EXPECT_EQ(client->currentQuality(), LiveSignalQuality(State::good));

  // Publishing starts the count again: the lost link and five more failures
  // are retried, the seventh report in a row ends it.
  accepted->end();
  for (size_t i = 7; i < 12; ++i) waitForLink(i)->fail(ConnectionFailure::Kind::unreachable, u"x"_s);
  const auto last = waitForLink(12);
  ASSERT_TRUE(last);
  last->fail(ConnectionFailure::Kind::unreachable, u"x"_s);
  EXPECT_TRUE(waitForQuality(LiveSignalQuality::failed(u"Connection failed"_s)));
  // Seven opens before publishing, then six after the accepted link ended: 13.
  EXPECT_EQ(connector->openCount(), 13u);
}

TEST_F(PublisherClientTest, eventsOfAnOldConnectionChangeNothing) {
  make();
  client->updateSequenceHeaders(QByteArray("\x17\x00", 2), QByteArray("\xaf\x00", 2));
  client->start();
  const auto first = waitForLink(0);
  publishOn(*first);
  first->end();
  const auto second = waitForLink(1);
  publishOn(*second);
  const int64_t waiting = client->pendingSendBytes();
  ASSERT_GT(waiting, 0);
  const size_t sentOnFirst = first->sent().size();

  // Late completions, data and errors from the first connection.
  first->handToKernel(waiting);
  first->receive(RtmpWire::serverMessage(2, 4, 0, QByteArray::fromHex("0006 00001234")));
  first->fail(ConnectionFailure::Kind::unreachable, u"late"_s);
  EXPECT_EQ(client->pendingSendBytes(), waiting);
  EXPECT_EQ(first->sent().size(), sentOnFirst);
  EXPECT_EQ(client->currentQuality(), LiveSignalQuality(State::good));
  spinFor(100ms);
  EXPECT_EQ(connector->openCount(), 2u);
}

TEST_F(PublisherClientTest, aRefusedStreamFailsAtOnceWithoutRetrying) {
  make();
  client->start();
  const auto link = waitForLink(0);
  answerUpToPublish(*link);
  link->receive(RtmpWire::serverMessage(
      5, 20, 1, RtmpWire::onStatus("error", "NetStream.Publish.BadName", "Already publishing"), 4096));
  // A BadName status is read as a wrong stream key: the state fails at once, the link closes, and
  // no retry follows.
  EXPECT_EQ(client->currentQuality(), LiveSignalQuality::failed(u"Invalid Stream Key"_s));
  EXPECT_TRUE(link->closed());
  spinFor(200ms);
  EXPECT_EQ(connector->openCount(), 1u);
}

TEST_F(PublisherClientTest, anErrorAnswerIsRetried) {
  make();
  client->start();
  const auto link = waitForLink(0);
  link->ready();
  link->receive('\x03' + handshakeBlock('s') + handshakeBlock('t'));
  // An error answer from the server counts as a lost link and is retried.
  link->receive(RtmpWire::serverMessage(3, 20, 0, RtmpWire::error(1), 4096));
  EXPECT_EQ(client->currentQuality(), LiveSignalQuality(State::reconnecting));
  EXPECT_TRUE(waitForLink(1));
}

TEST_F(PublisherClientTest, aServerThatNeverAnswersCountsAsALostLink) {
  // Reaching publish is limited to 150 ms here, so a server that goes silent after connecting is
  // given up on quickly.
  make({20ms, 10s, 150ms});
  client->start();
  const auto link = waitForLink(0);
  link->ready();  // and then silence
  EXPECT_TRUE(waitForQuality(LiveSignalQuality(State::reconnecting)));
  EXPECT_TRUE(link->closed());
  // Every attempt that stays silent counts: seven of them end in failure.
  EXPECT_TRUE(waitForQuality(LiveSignalQuality::failed(u"Connection failed"_s), 5s));
  EXPECT_EQ(connector->openCount(), 7u);
}

TEST_F(PublisherClientTest, stopCancelsAScheduledRetryAndLaterEvents) {
  // With 300 ms between attempts, a stop made inside that wait leaves the first attempt as the
  // only one, even 500 ms later.
  make({300ms, 10s, 10s});
  client->start();
  const auto link = waitForLink(0);
  link->ready();
  link->fail(ConnectionFailure::Kind::unreachable, u"x"_s);
  EXPECT_EQ(client->currentQuality(), LiveSignalQuality(State::reconnecting));
  client->stop();
  EXPECT_EQ(client->currentQuality(), LiveSignalQuality(State::idle));
  spinFor(500ms);
  EXPECT_EQ(connector->openCount(), 1u);
}

TEST_F(PublisherClientTest, portZeroAndUntrustedCertificatesFailWithoutRetrying) {
  // Port 0 is refused before any link is opened.
  make(fast, u"rtmp://ingest.example:0/live"_s);
  client->start();
  EXPECT_TRUE(waitForQuality(LiveSignalQuality::failed(u"Invalid Port"_s)));
  EXPECT_EQ(connector->openCount(), 0u);
  client->stop();

  make(fast, u"rtmps://ingest.example/live"_s);
  client->start();
  const auto link = waitForLink(0);
  // A certificate failure keeps its detail in the message and is not retried.
  link->fail(ConnectionFailure::Kind::certificate, u"hostname mismatch"_s);
  EXPECT_TRUE(waitForQuality(LiveSignalQuality::failed(u"Server certificate not trusted (hostname mismatch)"_s)));
  spinFor(200ms);
  EXPECT_EQ(connector->openCount(), 1u);
}

// The real limits: 2.5 s between attempts, six retries (about 15 s).
TEST_F(PublisherClientTest, theRealRetryScheduleIsSixRetriesTwoAndAHalfSecondsApart) {
  // Default timing: about 2.5 s between attempts, so each wait allows 4 s and each gap must fall
  // between 2450 and 3200 ms.
  make(RtmpClientTiming{});
  EXPECT_EQ(RtmpClientTiming{}.publishSetupLimit, 15s);
  QElapsedTimer clock;
  clock.start();
  client->start();
  std::vector<qint64> openedAt;
  for (size_t i = 0; i < 7; ++i) {
    const auto link = waitForLink(i, 4s);
    ASSERT_TRUE(link) << i;
    openedAt.push_back(clock.elapsed());
    EXPECT_EQ(link->target().connectTimeout, 10s);
    link->fail(ConnectionFailure::Kind::unreachable, u"x"_s);
  }
  EXPECT_TRUE(waitForQuality(LiveSignalQuality::failed(u"Connection failed"_s), 1s));
  for (size_t i = 1; i < openedAt.size(); ++i) {
    EXPECT_GE(openedAt[i] - openedAt[i - 1], 2450) << i;
    EXPECT_LT(openedAt[i] - openedAt[i - 1], 3200) << i;
  }
  // Longer than one gap, to show that no eighth attempt follows the failure.
  spinFor(2600ms);
  EXPECT_EQ(connector->openCount(), 7u);
}
