// Publishing to a real nginx RTMP ingest (scripts/test-services): what it
// records is read back with FFmpeg; TLS fronts, refusals, a killed server.
#include "EventLoopWait.h"
#include "FlvTags.h"
#include "IsolatedEnvironment.h"
#include "RecordedStream.h"
#include "StreamFeeder.h"
#include "TestIngest.h"
#include "TestStream.h"
#include "core/Localization.h"
#include "live/RTMPPublisherClient.h"
#include "media/MediaProbe.h"
#include "platform/net/posix/SocketConnector.h"

#include <QUuid>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using State = LiveSignalQuality::State;

namespace {

// The format every publishing test here sends; the first test expects its recording to probe as
// 640 by 360 and about four seconds long.
const TestStreamFormat fourSeconds{640, 360, 30, 4, 30, 800};

// Appends the first 12 characters of a braceless 32-digit UUID, so each test publishes under a key
// no earlier run used, and recordingsOf(key) finds only this run's files.
QString uniqueKey(const QString& prefix) { return prefix + u'-' + QUuid::createUuid().toString(QUuid::Id128).left(12); }

// Keeps the payloads of tags of one type that isMedia accepts, in file order, so a recording and
// the source can be compared list to list; callers pass 9 and 8, the FLV video and audio tag
// types.
std::vector<QByteArray> mediaPayloads(const std::vector<FlvTag>& tags, int type) {
  std::vector<QByteArray> payloads;
  for (const FlvTag& tag : tags) {
    if (tag.type == type && tag.isMedia()) payloads.push_back(tag.payload);
  }
  return payloads;
}

// Each test builds its clients through makeClient, which keeps them in `clients` and routes their
// callbacks into `reports` and `keyframeRequests`; TearDown stops them all and brings the ingest
// back if a test killed it.
class NginxPublishTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Needs the nginx service from the test scripts; everything below talks to it.
    REQUIRE_TEST_SERVICE("nginx");
    L10n::setCurrent(AppLanguage::en);
    // A test that kills the server, or one that failed before its own restart, can leave the
    // ingest down for the next test.
    if (!TestIngest::isUp()) {
      ASSERT_TRUE(TestIngest::restart());
    }
  }
  void TearDown() override {
    // Each client is stopped before the owning pointers are released, so none is destroyed while
    // still connected.
    for (auto& client : clients) client->stop();
    clients.clear();
    // The availability check keeps TearDown from restarting a service that was never there when
    // SetUp bailed out.
    if (testServiceAvailable("nginx") && !TestIngest::isUp()) {
      EXPECT_TRUE(TestIngest::restart());
    }
    // One test switches to Korean; this resets the language for whatever runs next.
    L10n::setCurrent(AppLanguage::en);
  }

  RTMPPublisherClient& makeClient(const QString& url, const QString& key, RtmpClientTiming timing = {},
                                  std::shared_ptr<StreamConnector> connector = std::make_shared<SocketConnector>()) {
    // An endpoint that does not parse is reported with its URL, but the test still goes on to use
    // it.
    const auto endpoint = RtmpEndpoint::parse(url, key);
    EXPECT_TRUE(endpoint) << url.toStdString();
    // The client lives in `clients` until TearDown, so the returned reference stays valid for the
    // whole test body.
    clients.push_back(std::make_unique<RTMPPublisherClient>(*endpoint, std::move(connector), timing));
    RTMPPublisherClient& client = *clients.back();
    // `reports` collects every state change of every client made by this fixture, in arrival
    // order; several tests compare it as a whole.
    client.onStateChanged = [this](const LiveSignalQuality& quality) { reports.push_back(quality); };
    // Atomic because the request arrives on the client's own thread while the test reads it from
    // the main thread.
    client.onRequestImmediateKeyframe = [this] { ++keyframeRequests; };
    return client;
  }

  static QString plainUrl() { return u"rtmp://127.0.0.1:%1/live"_s.arg(TestIngest::rtmpPort()); }

  // Polls currentQuality until it equals `wanted` exactly, state and message, or the limit passes.
  static bool waitForQuality(const RTMPPublisherClient& client, const LiveSignalQuality& wanted,
                             std::chrono::milliseconds limit = 10s) {
    return spinUntil([&] { return client.currentQuality() == wanted; }, limit);
  }

  // Until everything handed over has reached the server's socket.
  static bool drained(const RTMPPublisherClient& client, std::chrono::milliseconds limit = 10s) {
    // An empty send queue only means the bytes left the client; the extra 300 ms gives the server
    // time to take them in before the caller stops the client.
    const bool empty = spinUntil([&] { return client.pendingSendBytes() == 0; }, limit);
    spinFor(300ms);
    return empty;
  }

  // A socket connector that also trusts the test authority's certificate file, so a server
  // certificate issued by it can verify.
  static std::shared_ptr<StreamConnector> trustingTestAuthority() {
    return std::make_shared<SocketConnector>(SocketConnector::Options{TestIngest::testAuthorityFile()});
  }

  // Owned here rather than in each test so TearDown can stop whatever a failed assertion left
  // running.
  std::vector<std::unique_ptr<RTMPPublisherClient>> clients;
  std::vector<LiveSignalQuality> reports;
  std::atomic<int> keyframeRequests{0};
};

}  // namespace

// Checks the full path: live server statistics while publishing, then the recording byte for byte,
// as FFmpeg probes it, packet by packet, and decoded.
TEST_F(NginxPublishTest, publishesAStreamThatTheServerRecordsAndFfmpegReadsBack) {
  // The tags come from an FFmpeg-made test stream; an empty list means FFmpeg could not make it,
  // not that publishing failed.
  const auto tags = testStreamTags(fourSeconds);
  ASSERT_FALSE(tags.empty()) << "ffmpeg could not make the test stream";
  const QString key = uniqueKey(u"plain"_s);
  RTMPPublisherClient& client = makeClient(plainUrl(), key);
  client.start();
  ASSERT_TRUE(waitForQuality(client, LiveSignalQuality(State::good)));
  // The request follows the state change on the client's own thread.
  EXPECT_TRUE(spinUntil([&] { return keyframeRequests == 1; }, 2s));

  // The feeder pushes the tags into the client at their own pace; with no options it sends the
  // stream once and then finishes.
  StreamFeeder feeder(client, tags, {});
  feeder.start();
  // About a second and a half in, the server's statistics should show the stream as publishing
  // with both codecs.
  spinFor(1500ms);
  const QByteArray statistics = TestIngest::statistics();
  EXPECT_TRUE(statistics.contains("<name>" + key.toUtf8() + "</name>")) << statistics.toStdString();
  EXPECT_TRUE(statistics.contains("<codec>H264</codec>"));
  EXPECT_TRUE(statistics.contains("<codec>AAC</codec>"));
  EXPECT_TRUE(statistics.contains("<width>640</width>"));
  EXPECT_TRUE(statistics.contains("<publishing/>"));

  // The feeder ends after the four-second stream; draining then makes sure the tail reached nginx
  // before stop.
  ASSERT_TRUE(spinUntil([&] { return feeder.finished(); }, 10s));
  ASSERT_TRUE(drained(client));
  EXPECT_EQ(client.currentQuality(), LiveSignalQuality(State::good));
  // Only the first good state asks for a key frame; the key frames inside the stream must not
  // cause more requests.
  EXPECT_EQ(keyframeRequests, 1);  // one link, one request
  EXPECT_GT(client.totalBytesSent(), 300'000);
  client.stop();

  QStringList recordings;
  // The assignment inside the lambda keeps the last non-empty list, so `recordings` holds the file
  // names once the wait succeeds.
  ASSERT_TRUE(spinUntil([&] { return !(recordings = TestIngest::recordingsOf(key)).isEmpty(); }, 5s));
  // One publish, one recording file.
  ASSERT_EQ(recordings.size(), 1);
  spinFor(300ms);  // the server closes the file when the client is gone

  // Every media payload arrives unchanged and in order.
  const auto recorded = readFlvTags(recordings.first());
  EXPECT_EQ(mediaPayloads(recorded, 9), mediaPayloads(tags, 9));
  EXPECT_EQ(mediaPayloads(recorded, 8), mediaPayloads(tags, 8));

  // FFmpeg's view of the same file: codec names, picture size, audio format and the duration of
  // the four-second stream within 0.3 s.
  const auto movie = probeMovie(recordings.first());
  ASSERT_TRUE(movie);
  const ProbedStream* video = movie->first(AVMEDIA_TYPE_VIDEO);
  const ProbedStream* audio = movie->first(AVMEDIA_TYPE_AUDIO);
  ASSERT_TRUE(video && audio);
  EXPECT_EQ(video->codec, "h264");
  EXPECT_EQ(video->width, 640);
  EXPECT_EQ(video->height, 360);
  EXPECT_EQ(audio->codec, "aac");
  EXPECT_EQ(audio->sampleRate, 48000);
  EXPECT_EQ(audio->channels, 2);
  EXPECT_NEAR(movie->duration, 4.0, 0.3);

  // Times are read as FFmpeg demuxes them; equal counts to what the feeder sent mean no frame was
  // dropped or duplicated on the way.
  const auto times = readPacketTimes(recordings.first());
  EXPECT_EQ(static_cast<int>(times.videoMs.size()), feeder.videoFramesSent());
  EXPECT_EQ(static_cast<int>(times.audioMs.size()), feeder.audioFramesSent());
  EXPECT_TRUE(nonDecreasing(times.videoMs));
  EXPECT_TRUE(nonDecreasing(times.audioMs));
  // The recording must open on a key frame, otherwise its first pictures could not be decoded.
  ASSERT_FALSE(times.videoKey.empty());
  EXPECT_TRUE(times.videoKey.front());
  // Decoding every picture proves the frames are usable, not only present.
  EXPECT_EQ(decodeVideo(recordings.first()).frames, feeder.videoFramesSent());
}

// Publishes over TLS for part of the stream and checks the recording holds every video frame sent.
TEST_F(NginxPublishTest, publishesOverTlsToAServerWhoseCertificateVerifies) {
  const auto tags = testStreamTags(fourSeconds);
  ASSERT_FALSE(tags.empty());
  const QString key = uniqueKey(u"tls"_s);
  // With localhost, the certificate on this port verifies against the test authority, unlike the
  // one on otherNameRtmpsPort in the next test.
  RTMPPublisherClient& client =
      makeClient(u"rtmps://localhost:%1/live"_s.arg(TestIngest::rtmpsPort()), key, {}, trustingTestAuthority());
  client.start();
  ASSERT_TRUE(waitForQuality(client, LiveSignalQuality(State::good)));
  StreamFeeder feeder(client, tags, {});
  feeder.start();
  spinFor(1500ms);
  // Stopped early, so the number of frames sent depends on timing; the checks below compare
  // against feeder.videoFramesSent rather than the full stream.
  feeder.stop();
  ASSERT_TRUE(drained(client));
  client.stop();

  QStringList recordings;
  ASSERT_TRUE(spinUntil([&] { return !(recordings = TestIngest::recordingsOf(key)).isEmpty(); }, 5s));
  spinFor(300ms);
  const auto times = readPacketTimes(recordings.first());
  EXPECT_EQ(static_cast<int>(times.videoMs.size()), feeder.videoFramesSent());
  // A floor of 30 video packets so an almost empty recording cannot pass just because the feeder
  // sent little.
  EXPECT_GE(times.videoMs.size(), 30u);
}

// Two kinds of certificate failure, each reported as final at once with its reason and never
// retried.
TEST_F(NginxPublishTest, aCertificateThatDoesNotVerifyFailsAtOnce) {
  const QString key = uniqueKey(u"tls"_s);
  // This client trusts the test authority, so the only fault left is that the certificate names
  // another host.
  RTMPPublisherClient& otherName =
      makeClient(u"rtmps://localhost:%1/live"_s.arg(TestIngest::otherNameRtmpsPort()), key, {}, trustingTestAuthority());
  otherName.start();
  EXPECT_TRUE(waitForQuality(otherName, LiveSignalQuality::failed(u"Server certificate not trusted (hostname mismatch)"_s)))
      << otherName.currentQuality().message.toStdString();

  // The system's store does not know the test authority.
  RTMPPublisherClient& unknownAuthority = makeClient(u"rtmps://localhost:%1/live"_s.arg(TestIngest::rtmpsPort()), key);
  unknownAuthority.start();
  // Waits for the failed state only, then compares the message, so a wrong message shows the text
  // instead of a timeout.
  ASSERT_TRUE(spinUntil([&] { return unknownAuthority.currentQuality().state == State::failed; }, 10s));
  EXPECT_EQ(unknownAuthority.currentQuality().message,
            u"Server certificate not trusted (unable to get local issuer certificate)"_s);

  // No retry follows, and the key is in no message.
  spinFor(300ms);
  // `reports` holds the changes of both clients; none of them may be reconnecting, and the stream
  // key must not leak into any message.
  for (const LiveSignalQuality& report : reports) {
    EXPECT_NE(report.state, State::reconnecting);
    EXPECT_FALSE(report.message.contains(key));
  }
  // Neither client got far enough to publish, so nginx recorded nothing under this key.
  EXPECT_TRUE(TestIngest::recordingsOf(key).isEmpty());
}

// A key the server refuses looks like a dropped link, so it is retried, and after the last attempt
// the client fails with the localized end-of-file reason.
TEST_F(NginxPublishTest, aKeyTheServerRefusesEndsInFailureAfterTheRetries) {
  // Korean is chosen to check that the failure message is localized; TearDown sets English back.
  L10n::setCurrent(AppLanguage::ko);
  const QString key = uniqueKey(u"refused"_s);
  RTMPPublisherClient& client = makeClient(plainUrl(), key, {50ms, 10s, 10s});
  client.start();
  // The server closes the connection after the publish command: seven
  // attempts, then the failure.
  ASSERT_TRUE(waitForQuality(client, LiveSignalQuality::failed(u"연결 실패 (EOF)"_s)))
      << client.currentQuality().label().toStdString();
  // The pause lets any late report arrive before the whole list is compared.
  spinFor(300ms);
  // Only two reports for seven attempts: the client reports a state once when it changes, not once
  // per attempt, and it never reaches good.
  EXPECT_EQ(reports, (std::vector<LiveSignalQuality>{LiveSignalQuality(State::reconnecting),
                                                      LiveSignalQuality::failed(u"연결 실패 (EOF)"_s)}));
  // No link reached good, so no key frame was ever asked for.
  EXPECT_EQ(keyframeRequests, 0);
  EXPECT_TRUE(TestIngest::recordingsOf(key).isEmpty());
}

// nginx refuses a second publisher of a live key; the client treats that as final, and the first
// publisher is left undisturbed.
TEST_F(NginxPublishTest, aSecondPublisherOfTheSameKeyIsRefusedWithoutRetrying) {
  const QString key = uniqueKey(u"twice"_s);
  RTMPPublisherClient& first = makeClient(plainUrl(), key);
  first.start();
  ASSERT_TRUE(waitForQuality(first, LiveSignalQuality(State::good)));
  RTMPPublisherClient& second = makeClient(plainUrl(), key, {50ms, 10s, 10s});
  second.start();
  // The refusal maps to the stream-key message rather than a connection failure.
  EXPECT_TRUE(waitForQuality(second, LiveSignalQuality::failed(u"Invalid Stream Key"_s)))
      << second.currentQuality().label().toStdString();
  // If the refusal were retried, the state would move to reconnecting within this pause and the
  // check below would fail.
  spinFor(300ms);
  EXPECT_EQ(second.currentQuality(), LiveSignalQuality::failed(u"Invalid Stream Key"_s));
  EXPECT_EQ(first.currentQuality(), LiveSignalQuality(State::good));
}

// After the server is killed mid-stream and restarted, the client reconnects by itself, sends both
// sequence headers again and resumes from a key frame.
TEST_F(NginxPublishTest, publishesAgainFromAKeyFrameAfterTheServerWasKilledAndCameBack) {
  const auto tags = testStreamTags(fourSeconds);
  ASSERT_FALSE(tags.empty());
  const QString key = uniqueKey(u"killed"_s);
  RTMPPublisherClient& client = makeClient(plainUrl(), key, {300ms, 10s, 10s});
  client.start();
  ASSERT_TRUE(waitForQuality(client, LiveSignalQuality(State::good)));
  // Looping keeps media flowing through the outage and after the reconnection, however long it
  // takes.
  StreamFeeder feeder(client, tags, {.loop = true});
  feeder.start();
  spinFor(1500ms);

  // Killing the server ends the link from the server side while the client is sending.
  ASSERT_TRUE(TestIngest::kill());
  EXPECT_TRUE(waitForQuality(client, LiveSignalQuality(State::reconnecting), 5s));
  // The server stays down for a while, so at least one reconnect attempt should find nothing
  // listening.
  spinFor(700ms);
  ASSERT_TRUE(TestIngest::restart());
  ASSERT_TRUE(waitForQuality(client, LiveSignalQuality(State::good), 10s));
  // A second link means a second key-frame request, so the reconnection restarts the picture at
  // once rather than waiting for the stream's next key frame.
  EXPECT_TRUE(spinUntil([&] { return keyframeRequests == 2; }, 2s));
  spinFor(2500ms);  // past the next key frame
  // Still two after the stream's own next key frame: that one does not add a request.
  EXPECT_EQ(keyframeRequests, 2);
  feeder.stop();
  ASSERT_TRUE(drained(client));
  client.stop();

  QStringList recordings;
  // One recording for the first publish and at least one more for the publish after the restart;
  // the last one is checked.
  ASSERT_TRUE(spinUntil([&] { return (recordings = TestIngest::recordingsOf(key)).size() >= 2; }, 5s));
  spinFor(300ms);
  // The second publish: both headers before any media, and the video from a
  // key frame on. (The server writes its own metadata.)
  const auto recorded = readFlvTags(recordings.last());
  ASSERT_FALSE(recorded.empty());
  // Walks the recording in order and checks that no media tag comes before both sequence headers,
  // and that the first picture is a key frame.
  bool sawAvcHeader = false, sawAacHeader = false, sawVideo = false;
  for (const FlvTag& tag : recorded) {
    if (tag.isVideo() && tag.isSequenceHeader()) sawAvcHeader = true;
    if (tag.isAudio() && tag.isSequenceHeader()) sawAacHeader = true;
    // Headers and the server's metadata are skipped by this check; only media tags must satisfy
    // it.
    if (!tag.isMedia()) continue;
    EXPECT_TRUE(sawAvcHeader && sawAacHeader) << "media before the headers";
    if (tag.isVideo() && !sawVideo) {
      EXPECT_TRUE(tag.isKeyFrame()) << "the first picture after the reconnection must be a key frame";
      sawVideo = true;
    }
  }
  EXPECT_TRUE(sawVideo);
  const auto movie = probeMovie(recordings.last());
  ASSERT_TRUE(movie && movie->first(AVMEDIA_TYPE_VIDEO));
  const auto times = readPacketTimes(recordings.last());
  // Every video packet of the second recording must decode, which would fail if it began with
  // pictures that depend on a lost key frame.
  EXPECT_EQ(decodeVideo(recordings.last()).frames, static_cast<int>(times.videoMs.size()));
  EXPECT_GE(times.videoMs.size(), 30u);
}

// A server killed while the link is good and never restarted: the client goes through reconnecting
// and fails with the plain connection message.
TEST_F(NginxPublishTest, aServerThatStaysDownEndsInFailure) {
  const QString key = uniqueKey(u"down"_s);
  RTMPPublisherClient& client = makeClient(plainUrl(), key, {50ms, 10s, 10s});
  client.start();
  // The link must be good first, so the failure below comes from losing it, not from never having
  // had it.
  ASSERT_TRUE(waitForQuality(client, LiveSignalQuality(State::good)));
  ASSERT_TRUE(TestIngest::kill());
  ASSERT_TRUE(waitForQuality(client, LiveSignalQuality::failed(u"Connection failed"_s), 10s));
  spinFor(200ms);
  // Here the list starts with good, unlike the refused-key test, and the repeated failed attempts
  // in between add no reports.
  EXPECT_EQ(reports, (std::vector<LiveSignalQuality>{LiveSignalQuality(State::good),
                                                      LiveSignalQuality(State::reconnecting),
                                                      LiveSignalQuality::failed(u"Connection failed"_s)}));
}
