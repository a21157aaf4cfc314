// Going live from the model: joining a running recording, a broadcast with a
// recording of its own, the refusals on the way and the ways it ends.
#include "IsolatedEnvironment.h"
#include "ModelHarness.h"
#include "QtTextPrinters.h"

#include "core/Localization.h"
#include "model/session/SessionModel.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Compared exactly with the session's status toast; SetUp switches the language to English so that
// these texts apply.
const QString attachedToast = u"📡 Live broadcast attached to active recording!"_s;
const QString detachedToast = u"📡 Live broadcast ended (local recording continues)."_s;
// Shown when the broadcast starts its own recording with a file backup; the format part changes
// with the video format.
const QString withBackupToast = u"📡 Live Broadcast + Local MP4 Backup started!"_s;
// Shown when the broadcast starts its own recording without a backup.
const QString withoutBackupToast = u"📡 Live Broadcast started!"_s;
const QString keyMissingToast = u"Please paste your Stream Key once to start streaming!"_s;
// The full-volume folder below triggers this refusal.
const QString lowDiskToast = u"⚠️ Less than 500MB free disk space! Free up disk space or change your save folder."_s;
// Used both as the fake coordinator's refusal text and as the expected toast, which checks that
// the refusal reaches the user unchanged.
const QString unusableKey = u"Please enter a valid RTMP URL and Stream Key first!"_s;
// A folder whose volume reports no free space at all.
const QString fullVolumeFolder = u"/proc"_s;

// Fixture over a built harness with English texts, full-screen capture, stopped repeating timers
// and a counter of live-setup window requests.
class LiveBroadcastModel : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    // L10n is process-wide, so the previous language is kept for TearDown to restore; otherwise
    // English would leak into other tests.
    language_ = L10n::current();
    L10n::setCurrent(AppLanguage::en);
    // build() must come before the timer loop and the spin, since both need the model; the
    // start-up gate it schedules runs during the spin below.
    harness.build();
    // The clock would count and check the disk on its own; the tests decide.
    for (QTimer* timer : model().findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
      // Single-shot timers are left alone so that posted one-off work still runs.
      if (!timer->isSingleShot()) timer->stop();
    }
    ModelHarness::spin();
    // Cleared after the spin so that toast checks see only what the test's own actions set.
    model().session().setStatusToastMessage(std::nullopt);  // the launch's own notices are not ours
    // Full screen needs no chosen window, so starts don't detour to the window picker.
    model().captureTarget().setTargetMode(CaptureTargetMode::fullScreen);
    // Counts requests instead of opening a window, so tests can assert how often the setup was
    // asked for.
    model().onRequestOpenLiveSetupWindow = [this] { ++setupWindowRequests; };
  }
  void TearDown() override {
    L10n::setCurrent(language_);
    IsolatedEnvironment::TearDown();
  }

  AppViewModel& model() { return harness.model(); }

  // Reads the current config, changes only the first destination's key and the backup flag, and
  // writes it back, so the other live settings keep their loaded values. Requires at least one
  // destination.
  void configureLive(const QString& key, bool localBackup) {
    LiveStreamConfig config = model().live().liveConfig();
    config.destinations[0].streamKey = key;
    config.recordLocalBackupWhileLive = localBackup;
    model().live().setLiveConfig(config);
  }

  // A recording running in the engine, as the session flow leaves it.
  void recordFile(VideoFileFormat format, RecordingState state = RecordingState::recording) {
    // The engine is started directly, not through the model's flow, and the session state is set
    // by hand. The model then sees a recording it did not start, which is the case where going
    // live must join instead of start.
    RecordingSessionRequest request;
    request.mode = CaptureTargetMode::fullScreen;
    request.outputPath = root() + u"/lecture."_s + rawValue(format);
    request.videoFormat = format;
    bool started = false;
    harness.engine().startRecording(request, [&](std::optional<AppError> error) {
      // A failed ASSERT here returns only from the lambda; started stays false, so the spinUntil
      // below times out and fails the test.
      ASSERT_FALSE(error) << error->message.toStdString();
      started = true;
    });
    // The start callback may arrive through posted work, so the loop is spun until it fires, up to
    // three seconds.
    ASSERT_TRUE(ModelHarness::spinUntil([&] { return started; }));
    // Defaults to recording; paused lets a test join a paused recording.
    model().session().setRecordingState(state);
  }

  // True once the session reaches state within the spin timeout; callers ASSERT on it.
  bool waitForState(RecordingState state) {
    return ModelHarness::spinUntil([&] { return model().session().recordingState() == state; });
  }
  bool waitForToast(const QString& text) {
    return ModelHarness::spinUntil([&] { return model().session().statusToastMessage() == text; });
  }
  // Session starts that reached the engine; each takes a capture stream.
  size_t engineStarts() const { return harness.screenCapture.streams.size(); }
  // Each sleep reason taken is weighed against each release, and more takes than releases means a
  // hold is still active. For example, one display and one system reason with two releases gives 2
  // > 2, which is false.
  bool sleepPrevented() const {
    return harness.power.displayReasons.size() + harness.power.systemReasons.size() > harness.power.released.size();
  }

  ModelHarness harness;
  int setupWindowRequests = 0;

 private:
  // Only a placeholder; SetUp overwrites it with the language in effect before the test.
  AppLanguage language_ = AppLanguage::ko;
};

// The keyring was locked or slow at launch (an unlock prompt still open), so
// the stream keys are not known yet.
class LiveAfterASilentKeyring : public LiveBroadcastModel {
 protected:
  void SetUp() override {
    // Stored before the base SetUp builds the model, so the key is in the keyring from launch.
    harness.passwords.items[{u"com.brivora.secrets.v2"_s, u"primaryStreamKey"_s}] = u"live-abc"_s;
    // Once these two are spent at launch, the next lookup, made when going live, gets the stored
    // key.
    harness.passwords.unansweredLookups = 2;  // both keys at launch
    // Must run last, because it builds the model against the keyring prepared above.
    LiveBroadcastModel::SetUp();
  }
};

}  // namespace

TEST_F(LiveAfterASilentKeyring, goingLiveAsksTheKeyringAgainAndGoesLiveWithTheKey) {
  // Empty because the launch lookups went unanswered; going live has to look the key up again
  // instead of opening the setup.
  ASSERT_TRUE(model().live().liveConfig().destinations[0].streamKey.isEmpty());
  LiveStreamConfig config = model().live().liveConfig();
  // Without a backup, the start needs no free-space check and writes no file.
  config.recordLocalBackupWhileLive = false;
  model().live().setLiveConfig(config);

  model().startLiveBroadcast();

  // Checked before any spin: startLiveBroadcast fills in the key synchronously.
  EXPECT_EQ(model().live().liveConfig().destinations[0].streamKey, u"live-abc"_s);
  EXPECT_EQ(setupWindowRequests, 0);
  ASSERT_TRUE(waitForState(RecordingState::recording));
  EXPECT_TRUE(model().live().isLiveStreaming());
  model().stopLiveBroadcast();
  ASSERT_TRUE(waitForState(RecordingState::idle));
  // The re-read neither writes back the key it read nor wipes the stored entry.
  EXPECT_EQ(harness.passwords.stores, 0);
  EXPECT_EQ(harness.passwords.clears, 0);
}

// Sending the user to paste a key would be wrong: the key is there, locked.
TEST_F(LiveAfterASilentKeyring, aKeyringStillSilentIsToldAndNothingStarts) {
  // Launch used up both unanswered lookups, so setting one makes the lookup at going live go
  // unanswered.
  harness.passwords.unansweredLookups = 1;

  model().startLiveBroadcast();
  ModelHarness::spin();

  EXPECT_EQ(setupWindowRequests, 0);
  ASSERT_TRUE(model().session().statusToastMessage().has_value());
  EXPECT_TRUE(model().session().statusToastMessage()->contains(u"Unlock the keyring"_s))
      << model().session().statusToastMessage()->toStdString();
  EXPECT_EQ(model().session().recordingState(), RecordingState::idle);
  EXPECT_EQ(engineStarts(), 0u);
  // The failed start leaves the stored key untouched.
  EXPECT_EQ(harness.passwords.items.at({u"com.brivora.secrets.v2"_s, u"primaryStreamKey"_s}), u"live-abc"_s);
}

TEST_F(LiveBroadcastModel, aBlankKeyOpensTheSetupAndStartsNothing) {
  // A key of whitespace only counts as blank, like an empty one.
  for (const QString& key : {QString(), u" \t\n "_s}) {
    // Reset per row so that each start's request is counted on its own.
    setupWindowRequests = 0;
    configureLive(key, false);
    model().startLiveBroadcast();
    ModelHarness::spin();

    EXPECT_EQ(setupWindowRequests, 1);
    EXPECT_EQ(model().session().statusToastMessage(), keyMissingToast);
    EXPECT_EQ(model().session().recordingState(), RecordingState::idle);
    EXPECT_FALSE(model().live().isLiveStreaming());
    EXPECT_EQ(engineStarts(), 0u);
  }
}

TEST_F(LiveBroadcastModel, goingLiveDuringARecordingJoinsItAndEndingLeavesItRunning) {
  configureLive(u"key"_s, true);
  recordFile(VideoFileFormat::mp4);
  // Nonzero beforehand, to show that joining resets the live timer.
  model().live().setLiveElapsedSeconds(42);

  model().startLiveBroadcast();
  EXPECT_TRUE(model().live().isLiveStreaming());
  EXPECT_TRUE(harness.engine().isLiveBroadcastRunning());
  EXPECT_EQ(harness.live->startedWidth, 1920);
  EXPECT_EQ(model().live().liveElapsedSeconds(), 0);
  EXPECT_EQ(model().live().liveSignalQuality(), LiveSignalQuality(LiveSignalQuality::State::connecting));
  EXPECT_EQ(model().session().statusToastMessage(), attachedToast);
  EXPECT_EQ(model().session().recordingState(), RecordingState::recording);

  // Nonzero so that the stop can be seen resetting it to zero.
  model().live().setLiveBitrateKbps(2500);
  model().stopLiveBroadcast();
  EXPECT_FALSE(model().live().isLiveStreaming());
  EXPECT_FALSE(harness.engine().isLiveBroadcastRunning());
  EXPECT_EQ(model().live().liveSignalQuality(), LiveSignalQuality());
  EXPECT_EQ(model().live().liveBitrateKbps(), 0);
  EXPECT_EQ(model().session().statusToastMessage(), detachedToast);
  EXPECT_EQ(model().session().recordingState(), RecordingState::recording);
  // The writer is neither finished nor cancelled: the joined recording keeps being written.
  EXPECT_FALSE(harness.writers.logs.front()->finished);
  EXPECT_FALSE(harness.writers.logs.front()->cancelled);
}

TEST_F(LiveBroadcastModel, goingLiveWhilePausedJoinsThePausedRecording) {
  configureLive(u"key"_s, true);
  // Joining keeps the recording paused and starts no second engine session.
  recordFile(VideoFileFormat::mov, RecordingState::paused);

  model().startLiveBroadcast();
  EXPECT_TRUE(model().live().isLiveStreaming());
  EXPECT_TRUE(harness.engine().isLiveBroadcastRunning());
  EXPECT_EQ(model().session().recordingState(), RecordingState::paused);
  EXPECT_EQ(engineStarts(), 1u);
}

TEST_F(LiveBroadcastModel, aRefusedJoinShowsWhyAndTheRecordingGoesOn) {
  // Two refusals: the coordinator's own error while an mp4 records, and the model's audio-only
  // refusal for m4a, where the coordinator refuses nothing.
  struct Row {
    VideoFileFormat format;
    std::optional<AppError> coordinatorRefusal;
  };
  const QString audioOnlyReason =
      u"A live broadcast can't join an audio-only (.m4a) recording. Stop the recording, then go live."_s;
  const Row rows[] = {{VideoFileFormat::mp4, AppError{u"BrivoraLive"_s, 1, unusableKey}},
                      {VideoFileFormat::m4a, std::nullopt}};
  for (const Row& row : rows) {
    harness.live->refusal = row.coordinatorRefusal;
    configureLive(u"key"_s, true);
    recordFile(row.format);
    // Expected toast: the coordinator's message when it refuses, otherwise the audio-only text.
    const QString reason = row.coordinatorRefusal ? row.coordinatorRefusal->message : audioOnlyReason;

    model().startLiveBroadcast();
    EXPECT_EQ(model().session().statusToastMessage(), reason);
    EXPECT_FALSE(model().live().isLiveStreaming());
    EXPECT_EQ(model().live().liveSignalQuality(), LiveSignalQuality::failed(reason));
    EXPECT_FALSE(harness.engine().isLiveBroadcastRunning());
    EXPECT_EQ(model().session().recordingState(), RecordingState::recording);

    // Each row ends its own recording so that the next row starts fresh; the state is reset by
    // hand, just as recordFile set it by hand.
    bool stopped = false;
    harness.engine().stopRecording([&](std::optional<QString>) { stopped = true; });
    ASSERT_TRUE(ModelHarness::spinUntil([&] { return stopped; }));
    model().session().setRecordingState(RecordingState::idle);
  }
}

TEST_F(LiveBroadcastModel, aBroadcastWithABackupRecordsAFileAndItsStopEndsTheRecording) {
  configureLive(u"key"_s, true);
  // These three stale values and the elapsed seconds below show that the start resets every
  // counter.
  model().live().setLiveBitrateKbps(900);
  model().live().setLiveElapsedSeconds(12);
  model().session().setElapsedSeconds(30);

  std::vector<RecordingState> states;
  // Declared after states, so it is destroyed first and the connection ends before the vector it
  // writes to.
  QObject watching;
  QObject::connect(&model().session(), &SessionModel::recordingStateChanged, &watching,
                   [&] { states.push_back(model().session().recordingState()); });

  model().startLiveBroadcast();
  // The start waits for a permission answer on the loop, so no state has changed when it returns.
  EXPECT_TRUE(states.empty()) << "nothing changes before the permission answer";
  ASSERT_TRUE(waitForState(RecordingState::recording));
  EXPECT_EQ(states, (std::vector{RecordingState::starting, RecordingState::recording}));
  EXPECT_EQ(model().session().elapsedSeconds(), 0);
  EXPECT_EQ(model().live().liveElapsedSeconds(), 0);
  EXPECT_EQ(model().live().liveBitrateKbps(), 0);
  EXPECT_EQ(model().live().liveSignalQuality(), LiveSignalQuality(LiveSignalQuality::State::connecting));
  EXPECT_TRUE(sleepPrevented());
  EXPECT_TRUE(model().live().isLiveStreaming());
  EXPECT_TRUE(harness.engine().isLiveBroadcastRunning());
  EXPECT_EQ(model().session().statusToastMessage(), withBackupToast);
  ASSERT_EQ(harness.writers.logs.size(), 1u);
  // The backup lands in the save folder; the full-volume test relies on that folder being checked
  // for space.
  EXPECT_TRUE(harness.writers.logs.front()->path.startsWith(model().preferences().saveDirectoryPath()));
  EXPECT_TRUE(harness.writers.logs.front()->path.endsWith(u".mp4"_s));

  model().stopLiveBroadcast();
  ASSERT_TRUE(waitForState(RecordingState::idle));
  EXPECT_FALSE(model().live().isLiveStreaming());
  EXPECT_FALSE(harness.engine().isLiveBroadcastRunning());
  EXPECT_EQ(model().live().liveSignalQuality(), LiveSignalQuality());
  // Stopping the broadcast that started the recording ends it and releases every sleep hold.
  EXPECT_FALSE(sleepPrevented());
}

TEST_F(LiveBroadcastModel, theBackupNoticeNamesTheFormatTheBackupIsWrittenIn) {
  configureLive(u"key"_s, true);
  // The toast names the backup format in capitals and in the current language, as the Korean row
  // shows.
  const std::tuple<VideoFileFormat, AppLanguage, QString> rows[] = {
      {VideoFileFormat::mp4, AppLanguage::en, withBackupToast},
      {VideoFileFormat::mov, AppLanguage::en, u"📡 Live Broadcast + Local MOV Backup started!"_s},
      {VideoFileFormat::m4v, AppLanguage::ko, u"📡 라이브 송출 + 이 컴퓨터에 원본 M4V 동시 자동 백업이 시작되었습니다!"_s},
  };
  for (const auto& [format, language, notice] : rows) {
    // Set per row; TearDown restores the process language afterwards.
    L10n::setCurrent(language);
    model().preferences().setVideoFileFormat(format);
    model().startLiveBroadcast();
    ASSERT_TRUE(waitForState(RecordingState::recording)) << rawValue(format).toStdString();
    EXPECT_EQ(model().session().statusToastMessage(), notice);
    EXPECT_TRUE(harness.writers.logs.back()->path.endsWith(u"."_s + rawValue(format)));
    model().stopLiveBroadcast();
    ASSERT_TRUE(waitForState(RecordingState::idle));
  }
}

TEST_F(LiveBroadcastModel, aBroadcastWithoutABackupWritesNothingAndNeedsNoFreeSpace) {
  configureLive(u"key"_s, false);
  // Without a backup, this folder's lack of space must not block the start.
  model().preferences().setSaveDirectoryPath(fullVolumeFolder);

  model().startLiveBroadcast();
  ASSERT_TRUE(waitForState(RecordingState::recording));
  EXPECT_TRUE(model().live().isLiveStreaming());
  EXPECT_EQ(model().session().statusToastMessage(), withoutBackupToast);
  EXPECT_TRUE(harness.writers.logs.empty());

  model().stopLiveBroadcast();
  ASSERT_TRUE(waitForState(RecordingState::idle));
  // The extra spin lets any late saved-file or missing-file notice arrive before the toast is
  // compared.
  ModelHarness::spin();
  EXPECT_FALSE(model().session().latestSavedItem());
  EXPECT_EQ(model().session().statusToastMessage(), withoutBackupToast) << "no saved or missing-file notice";
}

TEST_F(LiveBroadcastModel, aBackupOnAFullVolumeIsRefused) {
  configureLive(u"key"_s, true);
  model().preferences().setSaveDirectoryPath(fullVolumeFolder);

  model().startLiveBroadcast();
  // The refusal comes before the engine, so no capture stream is taken and no sleep hold remains.
  ASSERT_TRUE(waitForToast(lowDiskToast));
  EXPECT_EQ(model().session().recordingState(), RecordingState::idle);
  EXPECT_FALSE(model().live().isLiveStreaming());
  EXPECT_EQ(engineStarts(), 0u);
  EXPECT_FALSE(sleepPrevented());

  // The refusal released the start: a broadcast alone may go now.
  configureLive(u"key"_s, false);
  model().startLiveBroadcast();
  EXPECT_TRUE(waitForState(RecordingState::recording));
}

TEST_F(LiveBroadcastModel, aFailedStartIsNeitherLiveNorRecording) {
  // The coordinator refuses after the backup writer was created, so the writer is cancelled and
  // the session ends neither live nor recording.
  harness.live->refusal = AppError{u"BrivoraLive"_s, 1, unusableKey};
  configureLive(u"key"_s, true);

  model().startLiveBroadcast();
  ASSERT_TRUE(waitForToast(unusableKey));
  EXPECT_EQ(model().session().recordingState(), RecordingState::idle);
  EXPECT_FALSE(model().live().isLiveStreaming());
  EXPECT_EQ(model().live().liveSignalQuality(), LiveSignalQuality::failed(unusableKey));
  EXPECT_FALSE(harness.engine().isLiveBroadcastRunning());
  EXPECT_FALSE(sleepPrevented());
  ASSERT_EQ(harness.writers.logs.size(), 1u);
  EXPECT_TRUE(harness.writers.logs.front()->cancelled);

  // Nothing is left that a stop of the broadcast could end.
  model().stopLiveBroadcast();
  EXPECT_EQ(model().session().recordingState(), RecordingState::idle);
}

TEST_F(LiveBroadcastModel, inWindowModeWithoutAWindowThePickerOpensInstead) {
  configureLive(u"key"_s, false);
  // Window mode with no window chosen yet.
  model().captureTarget().setTargetMode(CaptureTargetMode::window);

  model().startLiveBroadcast();
  // The picker opens through posted work, so the loop runs until it reports picking.
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return model().captureTarget().isPickingWindowActively(); }));
  EXPECT_EQ(model().session().recordingState(), RecordingState::idle);
  EXPECT_EQ(engineStarts(), 0u);
}

TEST_F(LiveBroadcastModel, startsThatOverlapReachTheEngineOnce) {
  configureLive(u"key"_s, false);

  // Two live starts and a recording flow are issued before any reaches the engine; only the first
  // may start a session.
  model().startLiveBroadcast();
  model().startLiveBroadcast();
  model().startRecordingFlow(std::nullopt, false);
  ASSERT_TRUE(waitForState(RecordingState::recording));
  ModelHarness::spin();
  EXPECT_EQ(engineStarts(), 1u);
  EXPECT_TRUE(harness.writers.logs.empty()) << "the recording start never reached the engine";

  model().stopLiveBroadcast();
  ASSERT_TRUE(waitForState(RecordingState::idle));

  // A recording start on its way keeps a broadcast of its own out as well,
  // even while it waits for a second answer (the microphone of its slot).
  ScheduleSlot slot;
  slot.title = u"Period 1"_s;
  slot.micMode = ScheduleMicMode::micOn;
  bool recordingStartDone = false;
  model().startRecordingFlow(slot, false, [&] { recordingStartDone = true; });
  // Issued while the recording flow still waits, so it must be refused; the two engine starts are
  // the earlier broadcast and this recording.
  model().startLiveBroadcast();
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return recordingStartDone; }));
  ModelHarness::spin();
  EXPECT_EQ(model().session().recordingState(), RecordingState::recording);
  EXPECT_FALSE(model().live().isLiveStreaming());
  EXPECT_EQ(engineStarts(), 2u);
}

TEST_F(LiveBroadcastModel, goingLiveAgainKeepsTheBroadcastItsOwnRecording) {
  configureLive(u"key"_s, false);
  model().startLiveBroadcast();
  ASSERT_TRUE(waitForState(RecordingState::recording));

  // Going live again leaves the first start's toast in place and does not take over the recording,
  // so the stop still ends it.
  model().startLiveBroadcast();
  EXPECT_EQ(model().session().statusToastMessage(), withoutBackupToast);
  model().stopLiveBroadcast();
  EXPECT_TRUE(waitForState(RecordingState::idle)) << "the broadcast still ends the recording it started";
  EXPECT_FALSE(harness.engine().isLiveBroadcastRunning());
}

TEST_F(LiveBroadcastModel, stoppingWhenNotLiveDoesNothing) {
  // A recording the model did not start for a broadcast; the stop must leave it, the toast and the
  // writer alone.
  recordFile(VideoFileFormat::mp4);
  model().stopLiveBroadcast();
  ModelHarness::spin();
  EXPECT_EQ(model().session().recordingState(), RecordingState::recording);
  EXPECT_FALSE(model().session().statusToastMessage());
  EXPECT_FALSE(harness.writers.logs.front()->finished);
}

// A broadcast that goes on without a part of it says so after the start's
// own toast, which would otherwise replace the notice at once.
TEST_F(LiveBroadcastModel, aNoticeOfTheStartIsShownAfterTheStartsToast) {
  const QString notice = u"⚠️ The AAC audio encoder could not be started: broadcasting without sound."_s;
  // The fake coordinator reports this notice when its broadcast starts.
  harness.live->noticeAtStart = notice;
  configureLive(u"key"_s, false);
  model().startLiveBroadcast();
  ASSERT_TRUE(waitForState(RecordingState::recording));
  // The extra spin lets a notice posted after the start's toast arrive before the comparison.
  ModelHarness::spin();
  EXPECT_TRUE(model().live().isLiveStreaming());
  EXPECT_EQ(model().session().statusToastMessage(), notice);
  model().stopLiveBroadcast();
  ASSERT_TRUE(waitForState(RecordingState::idle));

  // The notice also follows the toast for joining a running recording.
  recordFile(VideoFileFormat::mp4);
  model().startLiveBroadcast();
  ModelHarness::spin();
  EXPECT_EQ(model().session().statusToastMessage(), notice);
}

// A link that fails at once (an untrusted certificate) says so while the
// session is still starting; the start's success must not cover that, nor a
// notice of a part of the broadcast.
TEST_F(LiveBroadcastModel, aLinkThatFailedDuringTheStartKeepsItsToast) {
  const QString failure = u"Server certificate not trusted (certificate verify failed)"_s;
  // The fake link reports a failed quality as soon as it starts.
  harness.live->qualityAtStart = LiveSignalQuality::failed(failure);
  configureLive(u"key"_s, true);
  std::vector<QString> toasts;
  QObject watching;
  // Records every toast change, to prove that no success toast was shown and then replaced.
  QObject::connect(&model().session(), &SessionModel::statusToastMessageChanged, &watching,
                   [&] { toasts.push_back(model().session().statusToastMessage().value_or(QString())); });

  model().startLiveBroadcast();
  ASSERT_TRUE(waitForState(RecordingState::recording));
  ModelHarness::spin();
  EXPECT_EQ(model().session().statusToastMessage(), u"📡 "_s + failure);
  // Exactly one change: the failure with the broadcast sign, and no success toast at any point.
  EXPECT_EQ(toasts, std::vector<QString>{u"📡 "_s + failure});
  EXPECT_EQ(model().live().liveSignalQuality(), LiveSignalQuality::failed(failure));
  // The backup records on; ending the broadcast ends it.
  EXPECT_TRUE(model().live().isLiveStreaming());
  model().stopLiveBroadcast();
  ASSERT_TRUE(waitForState(RecordingState::idle));

  // Adds a notice; the link failure still keeps the toast.
  harness.live->noticeAtStart = u"⚠️ The AAC audio encoder could not be started: broadcasting without sound."_s;
  model().startLiveBroadcast();
  ASSERT_TRUE(waitForState(RecordingState::recording));
  ModelHarness::spin();
  EXPECT_EQ(model().session().statusToastMessage(), u"📡 "_s + failure);
}
