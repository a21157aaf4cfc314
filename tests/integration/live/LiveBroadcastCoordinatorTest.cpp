// The live broadcast coordinator with the real encoders, publishing to the
// nginx ingest of scripts/test-services; what the server recorded is read
// back with FFmpeg.
#include "EventLoopWait.h"
#include "FlvTags.h"
#include "IsolatedEnvironment.h"
#include "LiveFeed.h"
#include "LiveRecordingFacts.h"
#include "ObservedEncoders.h"
#include "QtTextPrinters.h"
#include "RecordedStream.h"
#include "TestIngest.h"
#include "capture/FlashAndBeep.h"
#include "capture/RecordedMovie.h"
#include "core/Localization.h"
#include "live/LiveBroadcastCoordinator.h"
#include "media/MediaProbe.h"
#include "platform/net/posix/SocketConnector.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
}

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using State = LiveSignalQuality::State;

namespace {

QString uniqueKey(const QString& prefix) { return prefix + u'-' + QUuid::createUuid().toString(QUuid::Id128).left(12); }

QString ingest(const char* application) { return u"rtmp://127.0.0.1:%1/"_s.arg(TestIngest::rtmpPort()) + QLatin1String(application); }

struct Report {
  LiveSignalQuality quality;
  int kbps = 0;
};

class LiveBroadcastCoordinatorTest : public ::testing::Test {
 protected:
  // The encoders' own statistics at every close would bury the results.
  static void SetUpTestSuite() { av_log_set_level(AV_LOG_ERROR); }

  void SetUp() override {
    REQUIRE_TEST_SERVICE("nginx");
    L10n::setCurrent(AppLanguage::en);
    if (!TestIngest::isUp()) ASSERT_TRUE(TestIngest::restart());
    live = std::make_unique<LiveBroadcastCoordinator>(
        LiveBroadcastCoordinator::Services{encoders, std::make_shared<SocketConnector>(), {300ms, 10s, 10s}});
    live->setStatusHandler([this](const LiveSignalQuality& quality, int kbps) { reports.push_back({quality, kbps}); });
    live->setNoticeHandler([this](const QString& message) { notices.push_back(message); });
  }
  void TearDown() override {
    if (live) live->stopBroadcast();
    live.reset();
    if (testServiceAvailable("nginx") && !TestIngest::isUp()) EXPECT_TRUE(TestIngest::restart());
    L10n::setCurrent(AppLanguage::en);
  }

  static LiveStreamConfig configFor(const QString& key) {
    LiveStreamConfig config;
    config.destinations[0].platform = StreamingPlatform::custom;
    config.destinations[0].serverURL = ingest("live");
    config.destinations[0].streamKey = key;
    return config;
  }

  bool reported(const LiveSignalQuality& quality) const {
    return std::any_of(reports.begin(), reports.end(), [&](const Report& report) { return report.quality == quality; });
  }
  bool waitUntilGood() {
    return spinUntil([&] { return reported(LiveSignalQuality(State::good)); }, 10s);
  }

  // The one recording of `key`, once the server has closed it.
  static QString recordingOf(const QString& key) {
    QStringList recordings;
    if (!spinUntil([&] { return !(recordings = TestIngest::recordingsOf(key)).isEmpty(); }, 5s)) return {};
    spinFor(500ms);
    return recordings.last();
  }

  ObservedEncoders encoders;
  std::unique_ptr<LiveBroadcastCoordinator> live;
  std::vector<Report> reports;
  std::vector<QString> notices;
};

}  // namespace

TEST_F(LiveBroadcastCoordinatorTest, oneEncodeReachesTwoDestinationsAsH264MainWithoutBFramesAndAac) {
  const QString firstKey = uniqueKey(u"first"_s);
  const QString secondKey = uniqueKey(u"second"_s);
  LiveStreamConfig config = configFor(firstKey);
  config.enableDualStream = true;
  config.destinations[1].platform = StreamingPlatform::custom;
  config.destinations[1].serverURL = ingest("live2");
  config.destinations[1].streamKey = u"  "_s + secondKey + u"\n"_s;
  config.videoBitrateKbps = 500;  // below the encoder's floor
  // Pictures twice the broadcast's size: scaled down on the way.
  LiveFeed feed(*live, {1280, 720});
  ASSERT_FALSE(live->startBroadcast(config, 640, 360, 30));
  EXPECT_TRUE(live->isRunning());
  EXPECT_EQ(encoders.lastBitRate, 1'200'000);
  feed.start();
  ASSERT_TRUE(waitUntilGood());
  spinFor(4500ms);
  feed.stop();
  spinFor(500ms);  // what is sent reaches the server
  live->stopBroadcast();
  EXPECT_FALSE(live->isRunning());
  EXPECT_EQ(encoders.videoAlive, 0) << "the encoder goes with the broadcast";

  // One encoder, and a bit rate that counts both destinations.
  EXPECT_EQ(encoders.videoOpened, 1);
  EXPECT_TRUE(notices.empty()) << notices.front().toStdString();
  const auto measured = std::find_if(reports.rbegin(), reports.rend(), [](const Report& r) { return r.kbps > 0; });
  ASSERT_NE(measured, reports.rend()) << "no bit rate was reported";
  EXPECT_EQ(measured->quality, LiveSignalQuality(State::good));
  EXPECT_GT(measured->kbps, 100);

  const QString first = recordingOf(firstKey);
  const QString second = recordingOf(secondKey);
  ASSERT_FALSE(first.isEmpty());
  ASSERT_FALSE(second.isEmpty());
  for (const QString& recording : {first, second}) {
    SCOPED_TRACE(recording.toStdString());
    const auto movie = probeMovie(recording);
    ASSERT_TRUE(movie);
    const ProbedStream* video = movie->first(AVMEDIA_TYPE_VIDEO);
    const ProbedStream* audio = movie->first(AVMEDIA_TYPE_AUDIO);
    ASSERT_TRUE(video && audio);
    EXPECT_EQ(video->codec, "h264");
    EXPECT_EQ(video->profile, FF_PROFILE_H264_MAIN);
    EXPECT_EQ(video->width, 640);
    EXPECT_EQ(video->height, 360);
    EXPECT_EQ(audio->codec, "aac");
    EXPECT_EQ(audio->sampleRate, 48000);
    EXPECT_EQ(audio->channels, 2);

    const LiveRecordingFacts facts = examineLiveRecording(readFlvTags(recording));
    EXPECT_TRUE(facts.startsWithKeyFrame);
    EXPECT_FALSE(facts.anyCompositionOffset) << "no B-frames";
    EXPECT_GE(facts.keyFrames, 3);
    EXPECT_LE(facts.longestKeyFrameSpacingMs, 2000u);
    EXPECT_TRUE(facts.picturesInOrder);
    EXPECT_TRUE(facts.soundInOrder);
    EXPECT_GE(facts.pictures, 100);
    // 1024 samples at 48 kHz each: about 47 a second.
    EXPECT_NEAR(facts.soundFrames / (facts.pictures / 30.0), 46.9, 3);
    EXPECT_EQ(decodeVideo(recording).frames, facts.pictures);
  }
  // Whichever destination was ready later got the same run of pictures as
  // the other from then on, byte for byte; the pictures encoded before
  // either was ready went nowhere.
  std::vector<QByteArray> longer = examineLiveRecording(readFlvTags(first)).picturePayloads;
  std::vector<QByteArray> shorter = examineLiveRecording(readFlvTags(second)).picturePayloads;
  if (longer.size() < shorter.size()) std::swap(longer, shorter);
  EXPECT_NE(std::search(longer.begin(), longer.end(), shorter.begin(), shorter.end()), longer.end());
  EXPECT_GE(encoders.picturesEncoded, static_cast<int>(longer.size()));
  EXPECT_LE(encoders.picturesEncoded, static_cast<int>(longer.size()) + 15);
}

// The engine stamps a picture and a sound of one instant with one time; the
// stream must keep them together, whichever reached the encoder first, and
// also after sound the capture lost: players take the sound as one run.
TEST_F(LiveBroadcastCoordinatorTest, aPictureAndASoundOfOneInstantStayTogether) {
  const QString key = uniqueKey(u"sync"_s);
  LiveFeed feed(*live, {640, 360});
  feed.flashAt(2.5);
  feed.loseSound(1.5, 0.1);
  ASSERT_FALSE(live->startBroadcast(configFor(key), 640, 360, 30));
  feed.start();
  ASSERT_TRUE(waitUntilGood());
  spinFor(3500ms);
  feed.stop();
  spinFor(300ms);
  live->stopBroadcast();

  const FlashAndBeepInFile found = findFlashAndBeep(RecordedMovie::read(recordingOf(key)));
  ASSERT_GE(found.flash, 0);
  ASSERT_GE(found.beep, 0);
  // An AAC frame carries the time of the block that completed it, a little
  // after its first sample: the sound lags by up to a frame (21 ms).
  std::cout << "picture - sound: " << found.offset() * 1000 << " ms\n";
  EXPECT_LE(std::abs(found.offset()), flashBeepTolerance);
}

// A still screen: the engine hands its picture over on every capture tick,
// and a tick that came late reaches the broadcast within a millisecond of the
// next one. RTMP carries whole milliseconds; FFmpeg refuses a recording whose
// picture is not later than the one before it.
TEST_F(LiveBroadcastCoordinatorTest, aStillScreenWithCrowdedTicksSendsEachPictureLaterThanTheOneBefore) {
  const QString key = uniqueKey(u"still"_s);
  LiveFeed feed(*live, {640, 360});
  feed.showPlain({640, 360}, QColor(24, 24, 32));
  feed.repeatEvery(10);
  ASSERT_FALSE(live->startBroadcast(configFor(key), 640, 360, 30));
  feed.start();
  ASSERT_TRUE(waitUntilGood());
  spinFor(3s);
  feed.stop();
  spinFor(300ms);
  live->stopBroadcast();

  const RecordedPacketTimes times = readPacketTimes(recordingOf(key));
  ASSERT_GE(times.videoMs.size(), 80u);
  const auto repeat = std::adjacent_find(times.videoMs.begin(), times.videoMs.end(), std::greater_equal<>());
  EXPECT_TRUE(repeat == times.videoMs.end())
      << "a picture at " << *repeat << " ms, and the next one at " << repeat[1] << " ms";
  EXPECT_EQ(decodeVideo(recordingOf(key)).frames, static_cast<int>(times.videoMs.size()));
}

TEST_F(LiveBroadcastCoordinatorTest, picturesOfAnySizeAreScaledToTheBroadcastsSize) {
  const QString key = uniqueKey(u"sizes"_s);
  LiveFeed feed(*live, {320, 180});
  ASSERT_FALSE(live->startBroadcast(configFor(key), 1280, 720, 30));
  feed.showPlain({64, 64}, Qt::red);
  feed.start();
  ASSERT_TRUE(waitUntilGood());
  spinFor(1s);
  feed.showPlain({3840, 2160}, Qt::green);
  spinFor(1s);
  feed.showPlain({1365, 769}, Qt::blue);
  spinFor(1s);
  feed.stop();
  spinFor(300ms);
  live->stopBroadcast();

  const RecordedMovie movie = RecordedMovie::read(recordingOf(key));
  ASSERT_FALSE(movie.pictures.empty());
  std::vector<QRgb> colours;  // each run of one colour once
  for (const RecordedMovie::Picture& picture : movie.pictures) {
    ASSERT_EQ(picture.image.size(), QSize(1280, 720));
    // The middle and a corner: the whole picture is filled, not a part of it.
    for (const QPoint point : {QPoint(640, 360), QPoint(1270, 710)}) {
      const QColor seen = picture.image.pixelColor(point);
      EXPECT_TRUE(seen.red() > 200 || seen.green() > 200 || seen.blue() > 200) << seen.name().toStdString();
    }
    const QColor seen = picture.image.pixelColor(640, 360);
    const QRgb colour = seen.red() > 200 ? qRgb(255, 0, 0) : seen.green() > 200 ? qRgb(0, 255, 0) : qRgb(0, 0, 255);
    if (colours.empty() || colours.back() != colour) colours.push_back(colour);
  }
  EXPECT_EQ(colours, (std::vector<QRgb>{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}));
}

TEST_F(LiveBroadcastCoordinatorTest, aSecondDestinationThatRefusesTheKeyIsToldWhileTheFirstGoesOn) {
  const QString firstKey = uniqueKey(u"first"_s);
  LiveStreamConfig config = configFor(firstKey);
  config.enableDualStream = true;
  config.destinations[1].platform = StreamingPlatform::twitch;
  config.destinations[1].serverURL = ingest("live2");
  config.destinations[1].streamKey = uniqueKey(u"refused"_s);
  LiveFeed feed(*live, {640, 360});
  ASSERT_FALSE(live->startBroadcast(config, 640, 360, 30));
  feed.start();
  ASSERT_TRUE(waitUntilGood());
  // Seven tries 300 ms apart, then it gives up.
  ASSERT_TRUE(spinUntil([&] { return !notices.empty(); }, 10s));
  EXPECT_EQ(notices.front(), u"📡 Second destination (Twitch) failed: Connection failed (the first one goes on)"_s);
  spinFor(1500ms);
  feed.stop();
  live->stopBroadcast();
  EXPECT_EQ(notices.size(), 1u);
  for (const Report& report : reports) EXPECT_NE(report.quality.state, State::failed);
  EXPECT_EQ(reports.back().quality, LiveSignalQuality(State::good));
  EXPECT_GE(examineLiveRecording(readFlvTags(recordingOf(firstKey))).pictures, 30);
}

TEST_F(LiveBroadcastCoordinatorTest, withoutAnAacEncoderTheBroadcastSaysSoAndCarriesNoSound) {
  encoders.refuseAudio = true;
  const QString key = uniqueKey(u"silent"_s);
  LiveFeed feed(*live, {640, 360});
  ASSERT_FALSE(live->startBroadcast(configFor(key), 640, 360, 30));
  feed.start();
  ASSERT_TRUE(waitUntilGood());
  spinFor(1500ms);
  const QByteArray statistics = TestIngest::statistics();
  feed.stop();
  live->stopBroadcast();
  EXPECT_EQ(notices, (std::vector<QString>{
                         u"⚠️ The AAC audio encoder could not be started: broadcasting without sound."_s}));
  EXPECT_TRUE(statistics.contains("<codec>H264</codec>")) << statistics.toStdString();
  EXPECT_FALSE(statistics.contains("<codec>AAC</codec>"));

  const QString recording = recordingOf(key);
  const auto movie = probeMovie(recording);
  ASSERT_TRUE(movie);
  EXPECT_TRUE(movie->first(AVMEDIA_TYPE_VIDEO));
  EXPECT_FALSE(movie->first(AVMEDIA_TYPE_AUDIO));
  EXPECT_EQ(examineLiveRecording(readFlvTags(recording)).soundFrames, 0);
}

TEST_F(LiveBroadcastCoordinatorTest, refusedStartsSayWhyInBothLanguages) {
  LiveStreamConfig noKey = configFor(u"  \n"_s);
  const auto unusable = live->startBroadcast(noKey, 640, 360, 30);
  ASSERT_TRUE(unusable);
  EXPECT_EQ(*unusable, (AppError{u"BrivoraLive"_s, 1, u"Please enter a valid RTMP URL and Stream Key first!"_s}));
  EXPECT_EQ(encoders.videoOpened, 0) << "no encoder before the address and key are usable";

  // A size the encoder refuses.
  const auto noEncoder = live->startBroadcast(configFor(uniqueKey(u"odd"_s)), 641, 360, 30);
  ASSERT_TRUE(noEncoder);
  EXPECT_EQ(*noEncoder, (AppError{u"BrivoraLive"_s, 2, u"H.264 encoder could not be started."_s}));
  L10n::setCurrent(AppLanguage::ko);
  encoders.refuseVideo = true;
  const auto korean = live->startBroadcast(configFor(uniqueKey(u"none"_s)), 640, 360, 30);
  ASSERT_TRUE(korean);
  EXPECT_EQ(*korean, (AppError{u"BrivoraLive"_s, 2, u"H.264 인코더를 시작할 수 없습니다."_s}));
  EXPECT_FALSE(live->isRunning());
  spinFor(300ms);
  EXPECT_TRUE(reports.empty());
}

// The encoder's output and the stop meet on one queue: however the stop
// falls between the pictures, the encoder is gone when it returns, nothing
// is encoded after it, and no packet reaches a client that has stopped.
TEST_F(LiveBroadcastCoordinatorTest, stoppingWhilePicturesPourInLeavesNothingBehind) {
  LiveFeed feed(*live, {1920, 1080}, 60);
  feed.start();
  for (int round = 0; round < 8; ++round) {
    const QString key = uniqueKey(u"cut"_s);
    ASSERT_FALSE(live->startBroadcast(configFor(key), 1920, 1080, 60));
    spinFor(std::chrono::milliseconds(150 + 40 * round));
    live->stopBroadcast();
    const int encoded = encoders.picturesEncoded;
    EXPECT_EQ(encoders.videoAlive, 0);
    EXPECT_FALSE(live->isRunning());
    spinFor(100ms);
    EXPECT_EQ(encoders.picturesEncoded, encoded) << "encoded after the stop";
  }
  feed.stop();
  // Late reports of stopped broadcasts are dropped, not shown as a live link.
  const size_t before = reports.size();
  spinFor(300ms);
  EXPECT_EQ(reports.size(), before);
}
