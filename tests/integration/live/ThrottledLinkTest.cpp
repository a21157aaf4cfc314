// Publishing to the nginx ingest through a relay slower than the stream:
// back-pressure drops inter frames, keeps key frames and audio below its
// limit, and a backlog that key frames alone outgrow is bounded.
#include "EventLoopWait.h"
#include "FlvTags.h"
#include "IsolatedEnvironment.h"
#include "StreamFeeder.h"
#include "TestIngest.h"
#include "TestStream.h"
#include "ThrottlingRelay.h"
#include "core/Localization.h"
#include "live/RTMPPublisherClient.h"
#include "platform/net/posix/SocketConnector.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using State = LiveSignalQuality::State;

namespace {

const TestStreamFormat twentySeconds{1280, 720, 30, 20, 60, 2500};

QString uniqueKey(const QString& prefix) { return prefix + u'-' + QUuid::createUuid().toString(QUuid::Id128).left(12); }

// Samples the client's backlog and quality from a thread of its own.
class Watcher {
 public:
  explicit Watcher(const RTMPPublisherClient& client)
      : thread_([this, &client] {
          while (!stopping_) {
            maxPending_ = std::max<int64_t>(maxPending_, client.pendingSendBytes());
            const State state = client.currentQuality().state;
            if (state == State::congested) sawCongested_ = true;
            if (state == State::reconnecting) sawReconnecting_ = true;
            std::this_thread::sleep_for(2ms);
          }
        }) {}
  ~Watcher() {
    stopping_ = true;
    thread_.join();
  }
  int64_t maxPending() const { return maxPending_; }
  bool sawCongested() const { return sawCongested_; }
  bool sawReconnecting() const { return sawReconnecting_; }

 private:
  std::atomic<bool> stopping_{false};
  std::atomic<int64_t> maxPending_{0};
  std::atomic<bool> sawCongested_{false};
  std::atomic<bool> sawReconnecting_{false};
  std::thread thread_;
};

struct Counts {
  int keyFrames = 0;
  int interFrames = 0;
  int audio = 0;
};

Counts countMedia(const std::vector<FlvTag>& tags) {
  Counts counts;
  for (const FlvTag& tag : tags) {
    if (!tag.isMedia()) continue;
    if (tag.isAudio()) ++counts.audio;
    if (tag.isVideo()) ++(tag.isKeyFrame() ? counts.keyFrames : counts.interFrames);
  }
  return counts;
}

class ThrottledLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_TEST_SERVICE("nginx");
    L10n::setCurrent(AppLanguage::en);
    if (!TestIngest::isUp()) {
      ASSERT_TRUE(TestIngest::restart());
    }
  }

  std::unique_ptr<RTMPPublisherClient> clientThrough(const ThrottlingRelay& relay, const QString& key) {
    const auto endpoint = RtmpEndpoint::parse(u"rtmp://127.0.0.1:%1/live"_s.arg(relay.port()), key);
    auto client =
        std::make_unique<RTMPPublisherClient>(*endpoint, std::make_shared<SocketConnector>(), RtmpClientTiming{200ms});
    client->onRequestImmediateKeyframe = [this] { ++keyframeRequests; };
    return client;
  }

  std::atomic<int> keyframeRequests{0};
};

}  // namespace

TEST_F(ThrottledLinkTest, aSlowUplinkDropsInterFramesButKeepsKeyFramesAndAudio) {
  // 2.6 Mb/s fed at six times real time (about 2 MB/s) into a 400 kB/s
  // uplink; key frames and audio alone need less than the uplink.
  const auto tags = testStreamTags(twentySeconds);
  ASSERT_FALSE(tags.empty());
  ThrottlingRelay relay(TestIngest::rtmpPort(), 400'000, 60s);
  const QString key = uniqueKey(u"slow"_s);
  auto client = clientThrough(relay, key);
  client->start();
  ASSERT_TRUE(spinUntil([&] { return client->currentQuality().state == State::good; }, 10s));

  Watcher watcher(*client);
  StreamFeeder feeder(*client, tags, {.speed = 6, .width = 1280, .height = 720, .videoKbps = 2500});
  feeder.start();
  ASSERT_TRUE(spinUntil([&] { return feeder.finished(); }, 20s));
  EXPECT_TRUE(watcher.sawCongested());
  // Between the video limit and the audio limit: audio still goes.
  EXPECT_GT(watcher.maxPending(), RTMPPublisherClient::videoDropThreshold);
  EXPECT_LT(watcher.maxPending(), RTMPPublisherClient::audioDropThreshold);

  // Once the backlog is gone, the next picture finds the link good again.
  ASSERT_TRUE(spinUntil([&] { return client->pendingSendBytes() < RTMPPublisherClient::congestionClearedBelow; }, 15s));
  EXPECT_EQ(client->currentQuality(), LiveSignalQuality(State::congested));
  const FlvTag* lastKey = nullptr;
  for (const FlvTag& tag : tags) {
    if (tag.isKeyFrame() && tag.isMedia()) lastKey = &tag;
  }
  client->sendVideoTag(lastKey->payload, feeder.lastTimestampMs() + 33, true);
  ASSERT_TRUE(spinUntil([&] { return client->currentQuality().state == State::good; }, 2s));
  ASSERT_TRUE(spinUntil([&] { return client->pendingSendBytes() == 0; }, 10s));
  // And what the kernel still held has passed the relay.
  int64_t forwarded = -1;
  ASSERT_TRUE(spinUntil([&] {
    const int64_t now = relay.forwarded();
    const bool still = now == forwarded;
    forwarded = now;
    spinFor(500ms);
    return still;
  }, 15s));
  client->stop();
  EXPECT_FALSE(watcher.sawReconnecting());

  QStringList recordings;
  ASSERT_TRUE(spinUntil([&] { return !(recordings = TestIngest::recordingsOf(key)).isEmpty(); }, 5s));
  spinFor(300ms);
  const Counts sent = countMedia(tags);
  const Counts received = countMedia(readFlvTags(recordings.first()));
  EXPECT_EQ(received.keyFrames, sent.keyFrames + 1);
  EXPECT_LT(received.interFrames, sent.interFrames / 2);
  EXPECT_GT(received.interFrames, 0);
  EXPECT_EQ(received.audio, sent.audio);
}

TEST_F(ThrottledLinkTest, aBacklogOfKeyFramesAloneIsCappedByRebuildingTheLink) {
  const auto tags = testStreamTags(twentySeconds);
  ASSERT_FALSE(tags.empty());
  std::vector<FlvTag> keyFrames;
  for (const FlvTag& tag : tags) {
    if (tag.isKeyFrame() && tag.isMedia()) keyFrames.push_back(tag);
  }
  ASSERT_FALSE(keyFrames.empty());
  ThrottlingRelay relay(TestIngest::rtmpPort(), 100'000, 60s);
  auto client = clientThrough(relay, uniqueKey(u"flood"_s));
  client->start();
  ASSERT_TRUE(spinUntil([&] { return client->currentQuality().state == State::good; }, 10s));

  Watcher watcher(*client);
  // Far more key frames than the uplink carries, as fast as they come.
  int64_t handedOver = 0;
  for (uint32_t i = 0; handedOver < 2 * RTMPPublisherClient::pendingHardCap; ++i) {
    const QByteArray& payload = keyFrames[i % keyFrames.size()].payload;
    client->sendVideoTag(payload, i * 33, true);
    client->sendAudioTag(QByteArray("\xaf\x01", 2) + QByteArray(300, 'a'), i * 33);
    handedOver += payload.size();
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(spinUntil([&] { return watcher.sawReconnecting(); }, 10s));
  EXPECT_LE(watcher.maxPending(), RTMPPublisherClient::pendingHardCap);
  EXPECT_GT(watcher.maxPending(), RTMPPublisherClient::pendingHardCap * 3 / 4);

  // A fresh link publishes again and asks for a key frame to start from.
  EXPECT_TRUE(spinUntil([&] { return client->currentQuality().state == State::good; }, 10s));
  EXPECT_TRUE(spinUntil([&] { return keyframeRequests == 2; }, 2s));
  EXPECT_EQ(relay.connections(), 2);
  client->stop();
  EXPECT_EQ(keyframeRequests, 2);  // one request per link
}
