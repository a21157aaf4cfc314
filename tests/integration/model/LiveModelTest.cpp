// Going live through the model over the real engine, the real encoders and
// the nginx ingest of scripts/test-services: from the live drawer, with a
// recording of its own or joined to a running one, to one destination or
// two, across a server that goes away and comes back. What the server and
// the file recorded is read back with FFmpeg.
#include "EventLoopWait.h"
#include "FlvTags.h"
#include "IsolatedEnvironment.h"
#include "LiveRecordingFacts.h"
#include "QtTextPrinters.h"
#include "RealServicesModel.h"
#include "TestIngest.h"
#include "capture/AnimatedWindow.h"
#include "capture/BeepPlayer.h"
#include "capture/FlashAndBeep.h"
#include "capture/RecordedMovie.h"
#include "core/Localization.h"
#include "fakes/FakeApplicationQuit.h"
#include "media/MediaProbe.h"
#include "ui/controlbar/LiveDrawerState.h"
#include "ui/controlbar/StatusBadgeState.h"
#include "model/session/SessionModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
}

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using State = LiveSignalQuality::State;

namespace {

// Upper bound for every wait on the session or broadcast to reach a state, and for the saved item
// to appear.
constexpr auto engineLimit = 20s;
// Both the animated window and the captured area use this rectangle, so every server recording is
// expected to be exactly its 640 by 360 size.
const QRect recordedArea{300, 200, 640, 360};
// A moving window leaves no stretch this long without a new picture.
constexpr double longestGap = 0.2;
// Passed with longestGap to haltsOfMovingPicture when the joined recording's file is checked for
// halts.
constexpr double stillDifference = 0.5;

// Gives every broadcast a stream key of its own, such as "own-" plus the first 12 of a UUID's 32
// hex digits, so recordingsOf finds only this test's server recordings.
QString uniqueKey(const QString& prefix) { return prefix + u'-' + QUuid::createUuid().toString(QUuid::Id128).left(12); }

QString ingest(const char* application) {
  return u"rtmp://127.0.0.1:%1/"_s.arg(TestIngest::rtmpPort()) + QLatin1String(application);
}

// Each test gets a fresh model over the real services, an animated window to capture, and the
// drawer and badge states bound to that model.
class LiveModelTest : public IsolatedEnvironment {
 protected:
  // The encoders' own statistics at every close would bury the results.
  static void SetUpTestSuite() { av_log_set_level(AV_LOG_ERROR); }

  // The ingest is restarted when it is down, as a previous test may have killed it; the model must
  // be unlocked before the capture target is set.
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    REQUIRE_TEST_SERVICE("xvfb");
    REQUIRE_TEST_SERVICE("pulseaudio");
    REQUIRE_TEST_SERVICE("nginx");
    L10n::setCurrent(AppLanguage::en);
    if (!TestIngest::isUp()) ASSERT_TRUE(TestIngest::restart());
    window = std::make_unique<AnimatedWindow>(recordedArea);
    real = std::make_unique<RealServicesModel>(saveFolder(), quit);
    ASSERT_TRUE(real->waitUntilUnlocked());
    // The area is the window, so that its flash fills the picture.
    model().captureTarget().setTargetMode(CaptureTargetMode::area);
    model().captureTarget().setAreaRect(QRectF(recordedArea));
    drawer.setModel(&model());
    badge.setModel(&model());
  }
  // Broadcast first, then recording: toggling is skipped while already stopping, and the wait to
  // idle covers both cases. The model goes before the window it captures, and the ingest is
  // brought back only when the nginx service exists at all.
  void TearDown() override {
    if (real && model().live().isLiveStreaming()) model().stopLiveBroadcast();
    if (real && model().session().recordingState() != RecordingState::idle) {
      if (model().session().recordingState() != RecordingState::stopping) model().toggleStartStopRecording();
      spinUntil([&] { return model().session().recordingState() == RecordingState::idle; }, engineLimit);
    }
    real.reset();
    window.reset();
    if (testServiceAvailable("nginx") && !TestIngest::isUp()) EXPECT_TRUE(TestIngest::restart());
    IsolatedEnvironment::TearDown();
  }

  AppViewModel& model() { return real->model(); }
  QString saveFolder() const { return root() + u"/Recordings"_s; }
  // Empty when the session shows no toast, so comparisons with expected messages simply fail.
  QString toast() { return model().session().statusToastMessage().value_or(QString()); }

  // The live settings for the ingest, as the setup window leaves them.
  void configure(const QString& key, bool localCopy, const std::optional<QString>& secondKey = std::nullopt) {
    // The first destination always points at "live"; the second is filled either way but only used
    // when a second key turns dual streaming on. The local copy is flipped through the drawer, as
    // the user would, and only when it differs, because toggling inverts it.
    LiveStreamConfig config = model().live().liveConfig();
    config.destinations[0].platform = StreamingPlatform::custom;
    config.destinations[0].serverURL = ingest("live");
    config.destinations[0].streamKey = key;
    config.enableDualStream = secondKey.has_value();
    config.destinations[1].platform = StreamingPlatform::chzzk;
    config.destinations[1].serverURL = ingest("live2");
    config.destinations[1].streamKey = secondKey.value_or(QString());
    model().live().setLiveConfig(config);
    if (drawer.localCopyOn() != localCopy) drawer.toggleLocalCopy();
    ASSERT_EQ(model().live().liveConfig().recordLocalBackupWhileLive, localCopy);
  }

  // States are the drawer's words, such as "connecting", "good", "reconnecting" or "idle"; the
  // default limit is 10 s.
  bool waitForSignal(const QString& state, std::chrono::milliseconds limit = 10s) {
    return spinUntil([&] { return drawer.signalState() == state; }, limit);
  }
  // The drawer shows a measured bit rate.
  bool waitForBitrate() {
    // Both the model's measured rate and the drawer's text must show it, so a rate not yet passed
    // to the drawer does not count.
    return spinUntil([&] { return model().live().liveBitrateKbps() > 0 && drawer.destinationText().endsWith(u" kbps"_s); },
                     5s);
  }
  bool waitUntilIdle() {
    return spinUntil([&] { return model().session().recordingState() == RecordingState::idle; }, engineLimit);
  }
  // Polls up to 5 s for any server recording under the key, then waits another half second before
  // returning the last one; empty when none appeared.
  static QString recordingOf(const QString& key) {
    QStringList recordings;
    if (!spinUntil([&] { return !(recordings = TestIngest::recordingsOf(key)).isEmpty(); }, 5s)) return {};
    spinFor(500ms);
    return recordings.last();
  }
  // Only file names, so an empty list means nothing at all was saved.
  QStringList savedFiles() const { return QDir(saveFolder()).entryList(QDir::Files); }

  FakeApplicationQuit quit;
  std::unique_ptr<AnimatedWindow> window;
  std::unique_ptr<RealServicesModel> real;
  LiveDrawerState drawer;
  StatusBadgeState badge;
};

// The checks every server recording of these broadcasts passes.
void expectLiveStream(const QString& recording, QSize size) {
  // The trace names the recording, so failures from several recordings in one test can be told
  // apart.
  SCOPED_TRACE(recording.toStdString());
  const auto movie = probeMovie(recording);
  ASSERT_TRUE(movie);
  const ProbedStream* video = movie->first(AVMEDIA_TYPE_VIDEO);
  const ProbedStream* audio = movie->first(AVMEDIA_TYPE_AUDIO);
  ASSERT_TRUE(video && audio);
  EXPECT_EQ(video->codec, "h264");
  EXPECT_EQ(video->profile, FF_PROFILE_H264_MAIN);
  EXPECT_EQ(QSize(video->width, video->height), size);
  EXPECT_EQ(audio->codec, "aac");
  EXPECT_EQ(audio->sampleRate, 48000);
  EXPECT_EQ(audio->channels, 2);
  // Facts come from the raw FLV tags: a key frame first, no composition offsets, key frames at
  // most 2 s apart, timestamps in order.
  const LiveRecordingFacts facts = examineLiveRecording(readFlvTags(recording));
  EXPECT_TRUE(facts.startsWithKeyFrame);
  EXPECT_FALSE(facts.anyCompositionOffset) << "no B-frames";
  EXPECT_LE(facts.longestKeyFrameSpacingMs, 2000u);
  EXPECT_TRUE(facts.picturesInOrder);
  EXPECT_TRUE(facts.soundInOrder);
  EXPECT_GT(facts.soundFrames, 0);
  // Every picture tag the server stored must decode to a frame.
  EXPECT_EQ(decodeVideo(recording).frames, facts.pictures);
}

// The printed offset is raw picture minus sound; the check goes through recorderOffset with the
// staged spacing and must stay within flashBeepTolerance.
void expectFlashWithBeep(const QString& file, const char* what, double staged) {
  const FlashAndBeepInFile found = findFlashAndBeep(RecordedMovie::read(file));
  ASSERT_GE(found.flash, 0) << what << ": no white picture";
  ASSERT_GE(found.beep, 0) << what << ": no beep";
  std::cout << what << ": picture - sound " << found.offset() * 1000 << " ms\n";
  EXPECT_LE(std::abs(found.recorderOffset(staged)), flashBeepTolerance)
      << what << ": flash at " << found.flash << " s, beep at " << found.beep << " s";
}

}  // namespace

// The beep player runs before configuration so its sound is already flowing when the session
// starts.
TEST_F(LiveModelTest, goesLiveWithARecordingOfItsOwnAndTheServerCarriesPictureAndSoundInStep) {
  BeepPlayer player;
  ASSERT_TRUE(player.isPlaying());
  spinFor(300ms);  // the silence reaches the sink before the session
  const QString key = uniqueKey(u"own"_s);
  configure(key, true);
  EXPECT_TRUE(drawer.hasStreamKey());

  // With the local copy on and nothing recording, starting the broadcast starts a recording, hence
  // the recording state and the backup toast.
  drawer.startBroadcast();
  ASSERT_TRUE(spinUntil([&] { return model().live().isLiveStreaming(); }, engineLimit)) << toast().toStdString();
  EXPECT_EQ(model().session().recordingState(), RecordingState::recording);
  EXPECT_TRUE(drawer.streaming());
  EXPECT_TRUE(badge.showsLive());
  EXPECT_EQ(toast(), u"📡 Live Broadcast + Local MP4 Backup started!"_s);
  ASSERT_TRUE(waitForSignal(u"good"_s));
  EXPECT_TRUE(badge.liveGood());
  ASSERT_TRUE(waitForBitrate()) << drawer.destinationText().toStdString();
  spinFor(1s);
  // Returns how far apart the flash and beep were staged; nullopt means staging failed.
  const std::optional<double> staged = flashWithBeep(*window, player);
  ASSERT_TRUE(staged);
  std::cout << "flash and beep staged " << *staged * 1000 << " ms apart\n";
  // Moving again before the file holds it as a still picture: FFmpeg's
  // decoder gives the first picture of such a stretch the time of a later
  // one, which is the file writer's matter, not the broadcast's.
  spinFor(300ms);
  window->animateAgain();
  spinFor(2200ms);  // past the next key frame

  drawer.stopBroadcast();  // ends the recording it started
  // The saved item is awaited before idle, since stopping the broadcast ends the recording and the
  // file lands afterwards.
  ASSERT_TRUE(spinUntil([&] { return model().session().latestSavedItem().has_value(); }, engineLimit));
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_FALSE(model().live().isLiveStreaming());
  EXPECT_EQ(drawer.signalState(), u"idle"_s);

  const QString recording = recordingOf(key);
  ASSERT_FALSE(recording.isEmpty());
  expectLiveStream(recording, recordedArea.size());
  expectFlashWithBeep(recording, "the server's recording", *staged);
  // The local copy plays; its sync is the recording tests' matter.
  const QString file = model().session().latestSavedItem()->url;
  EXPECT_TRUE(file.endsWith(u".mp4"_s));
  const auto copy = probeMovie(file);
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->first(AVMEDIA_TYPE_VIDEO) && copy->first(AVMEDIA_TYPE_AUDIO));
  // More than 60 decoded frames and a white picture show the local copy holds the broadcast's
  // stretch.
  EXPECT_GT(decodeVideo(file).frames, 60);
  EXPECT_GE(findFlashAndBeep(RecordedMovie::read(file)).flash, 0);
}

// With the copy off, the broadcast must leave neither a saved item nor any file in the folder.
TEST_F(LiveModelTest, withoutTheLocalCopyOnlyTheServerRecords) {
  const QString key = uniqueKey(u"nocopy"_s);
  configure(key, false);
  drawer.startBroadcast();
  ASSERT_TRUE(spinUntil([&] { return model().live().isLiveStreaming(); }, engineLimit)) << toast().toStdString();
  EXPECT_EQ(toast(), u"📡 Live Broadcast started!"_s);
  ASSERT_TRUE(waitForSignal(u"good"_s));
  spinFor(2500ms);
  drawer.stopBroadcast();
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_FALSE(model().session().latestSavedItem());
  EXPECT_TRUE(savedFiles().isEmpty()) << savedFiles().join(u", "_s).toStdString();
  expectLiveStream(recordingOf(key), recordedArea.size());
}

// The clock starts once recording runs, so its elapsed time at the stop should match the file's
// duration within half a second.
TEST_F(LiveModelTest, joinsARunningRecordingAndLeavesItRunningWithoutAGap) {
  const QString key = uniqueKey(u"joined"_s);
  configure(key, true);
  model().toggleStartStopRecording();
  ASSERT_TRUE(spinUntil([&] { return model().session().recordingState() == RecordingState::recording; }, engineLimit))
      << toast().toStdString();
  QElapsedTimer clock;
  clock.start();
  spinFor(1s);

  QElapsedTimer attach;
  attach.start();
  drawer.startBroadcast();
  // Joined at once, on the main thread, without waiting for the recording.
  EXPECT_LT(attach.elapsed(), 1000);
  EXPECT_TRUE(model().live().isLiveStreaming());
  EXPECT_EQ(toast(), u"📡 Live broadcast attached to active recording!"_s);
  // Right after attaching, the link is still being made, so the drawer shows "connecting" before
  // "good".
  EXPECT_EQ(drawer.signalState(), u"connecting"_s);
  ASSERT_TRUE(waitForSignal(u"good"_s));
  ASSERT_TRUE(waitForBitrate());
  spinFor(2s);

  drawer.stopBroadcast();
  EXPECT_FALSE(model().live().isLiveStreaming());
  EXPECT_EQ(model().session().recordingState(), RecordingState::recording);
  EXPECT_EQ(toast(), u"📡 Live broadcast ended (local recording continues)."_s);
  EXPECT_EQ(drawer.signalState(), u"idle"_s);
  // Ending the broadcast resets the measured rate at once, not on a later report.
  EXPECT_EQ(model().live().liveBitrateKbps(), 0);
  // Half again past a report interval, a late statistic of the ended broadcast would have turned
  // the state away from idle.
  spinFor(1500ms);
  EXPECT_EQ(drawer.signalState(), u"idle"_s) << "no late report of the ended broadcast";

  model().toggleStartStopRecording();
  // Measured at the stop call, before the file is finalized.
  const double recorded = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  ASSERT_TRUE(spinUntil([&] { return model().session().latestSavedItem().has_value(); }, engineLimit));
  expectLiveStream(recordingOf(key), recordedArea.size());

  // The file went on through the join and the parting, with no gap.
  const QString file = model().session().latestSavedItem()->url;
  const auto probed = probeMovie(file);
  ASSERT_TRUE(probed);
  EXPECT_NEAR(probed->duration, recorded, 0.5);
  const RecordedMovie movie = RecordedMovie::read(file);
  ASSERT_GE(movie.pictures.size(), 60u);
  // Each stretch without a new picture, from the join or the parting, becomes a failure of its
  // own.
  for (const PictureHalt& halt : haltsOfMovingPicture(movie.pictures, longestGap, stillDifference)) {
    ADD_FAILURE() << halt;
  }
}

// The second destination gets a key the ingest is expected to refuse; the first key's broadcast
// must stay good throughout.
TEST_F(LiveModelTest, aSecondDestinationThatRefusesTheKeyIsToldWhileTheFirstKeepsItsState) {
  const QString key = uniqueKey(u"first"_s);
  configure(key, false, uniqueKey(u"refused"_s));
  drawer.startBroadcast();
  ASSERT_TRUE(spinUntil([&] { return model().live().isLiveStreaming(); }, engineLimit)) << toast().toStdString();
  ASSERT_TRUE(waitForSignal(u"good"_s));
  const QString refused = u"📡 Second destination (CHZZK) failed: Connection failed (the first one goes on)"_s;
  // The refusal arrives asynchronously, so the toast is polled for up to 10 s.
  ASSERT_TRUE(spinUntil([&] { return toast() == refused; }, 10s)) << toast().toStdString();
  EXPECT_EQ(drawer.signalState(), u"good"_s);
  EXPECT_TRUE(badge.liveGood());
  // A second after the refusal, the first destination's state is still unaffected.
  spinFor(1s);
  EXPECT_EQ(drawer.signalState(), u"good"_s);
  drawer.stopBroadcast();
  ASSERT_TRUE(waitUntilIdle());
  expectLiveStream(recordingOf(key), recordedArea.size());
}

// The server is killed mid-broadcast and restarted after 700 ms; the broadcast must survive and
// reconnect on its own.
TEST_F(LiveModelTest, aServerThatIsKilledAndComesBackIsReconnectingAndThenGoodAgain) {
  const QString key = uniqueKey(u"killed"_s);
  configure(key, false);
  drawer.startBroadcast();
  ASSERT_TRUE(spinUntil([&] { return model().live().isLiveStreaming(); }, engineLimit)) << toast().toStdString();
  ASSERT_TRUE(waitForSignal(u"good"_s));
  spinFor(1500ms);

  ASSERT_TRUE(TestIngest::kill());
  ASSERT_TRUE(waitForSignal(u"reconnecting"_s, 5s)) << drawer.signalState().toStdString();
  EXPECT_TRUE(model().live().isLiveStreaming()) << "a lost link does not end the broadcast";
  // While reconnecting, the badge no longer shows a good link.
  EXPECT_FALSE(badge.liveGood());
  spinFor(700ms);
  ASSERT_TRUE(TestIngest::restart());
  ASSERT_TRUE(waitForSignal(u"good"_s));
  spinFor(2500ms);
  drawer.stopBroadcast();
  ASSERT_TRUE(waitUntilIdle());

  QStringList recordings;
  // At least two server recordings: one before the kill and one published after the server came
  // back.
  ASSERT_TRUE(spinUntil([&] { return (recordings = TestIngest::recordingsOf(key)).size() >= 2; }, 5s));
  spinFor(500ms);
  // The publish after the server came back starts again from a key frame.
  expectLiveStream(recordings.last(), recordedArea.size());
  // Thirty pictures in the 2.5 s after reconnecting show that the new publish carried real video.
  EXPECT_GE(examineLiveRecording(readFlvTags(recordings.last())).pictures, 30);
}
