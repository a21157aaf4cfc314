// The timetable and the sound trigger record by themselves, for real: on the
// X display, with the sound server's system audio, through the FFmpeg
// writer. The files they leave are read back with FFmpeg. The timetable's
// wall clock is the test's, so that a slot comes and ends in seconds.
#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"
#include "RealServicesModel.h"
#include "media/MediaProbe.h"
#include "sound/PrivatePulseDaemon.h"
#include "sound/ToneLevel.h"
#include "sound/TonePlayer.h"

#include "core/Localization.h"
#include "core/SettingsStore.h"
#include "fakes/FakeApplicationQuit.h"
#include "model/automation/AutomationModel.h"
#include "model/automation/SoundTrigger.h"
#include "model/session/SessionModel.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <map>
#include <optional>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// This is the upper bound on waiting for the recording engine to start or to save.
constexpr auto engineLimit = 20s;
constexpr int sampleRate = 48'000;
constexpr double toneFrequency = 440;
constexpr double toneAmplitude = 0.3;
// The shortest silence and hold that the settings load.
constexpr int silenceSeconds = 15;
constexpr double holdSeconds = 0.3;

class AutomationRecording : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    REQUIRE_TEST_SERVICE("xvfb");
    REQUIRE_TEST_SERVICE("pulseaudio");
    // English is selected so that the toast and status texts compared below match.
    L10n::setCurrent(AppLanguage::en);
  }
  void TearDown() override {
    // The model is destroyed first. PULSE_SERVER is put back only when usePrivateSoundServer saved
    // a value.
    real.reset();
    if (previousServer) qputenv("PULSE_SERVER", *previousServer);
    IsolatedEnvironment::TearDown();
  }

  // A sound server of the test's own: nothing else plays into its output.
  void usePrivateSoundServer() {
    daemon.emplace();
    ASSERT_TRUE(daemon->isRunning());
    // The old value is saved before it is replaced, so TearDown can restore it.
    previousServer = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", daemon->server().toUtf8());
  }

  // This returns an empty string when there is no toast, so the failure messages that use it can
  // always print.
  QString toast() { return real->model().session().statusToastMessage().value_or(QString()); }

  // When the recording state last became `state`, on the test's stopwatch.
  void timeStates() {
    stopwatch.start();
    QObject::connect(&real->model().session(), &SessionModel::recordingStateChanged, [this] {
      // Only the latest time for each state is kept, in seconds since timeStates was called; a
      // state entered twice overwrites its first time.
      stateTimes[real->model().session().recordingState()] = static_cast<double>(stopwatch.nsecsElapsed()) / 1e9;
    });
  }

  FakeApplicationQuit quit;
  std::optional<PrivatePulseDaemon> daemon;
  std::optional<QByteArray> previousServer;
  // What the model's wall clock reads, when the test sets it.
  QDateTime now;
  std::unique_ptr<RealServicesModel> real;
  QElapsedTimer stopwatch;
  // Filled by timeStates. The tests subtract the recording entry from the stopping entry to
  // measure how long the engine recorded.
  std::map<RecordingState, double> stateTimes;
};

TEST_F(AutomationRecording, aSlotInTheNextMinuteRecordsUntilItsEndAndLeavesAFileThatPlays) {
  const QDate day = QDate::currentDate();
  // The clock starts one second before the slot's 09:01 start, so the status reads "in 00m 01s"
  // and only the test's next change of `now` starts the slot.
  now = QDateTime(day, QTime(9, 0, 59));
  // The lambda makes the model read the wall clock from `now`, so the test moves time by assigning
  // to it.
  real = std::make_unique<RealServicesModel>(root() + u"/Recordings"_s, quit, [this] { return now; });
  AppViewModel& model = real->model();
  ASSERT_TRUE(real->waitUntilUnlocked());
  model.captureTarget().setTargetMode(CaptureTargetMode::fullScreen);
  ScheduleSlot slot;
  slot.title = u"1교시"_s;
  slot.startHour = 9;
  slot.startMinute = 1;
  slot.endHour = 9;
  slot.endMinute = 2;
  model.automation().setScheduleSlots({slot});
  ASSERT_TRUE(model.automation().isScheduleArmed()) << "a slot switched on arms the schedule";
  const QString nextLine = u"Next: 1교시 (09:01) · in 00m 01s"_s;
  EXPECT_TRUE(spinUntil([&] { return model.automation().nextScheduleStatusText() == nextLine; }, 5s));
  timeStates();

  // Moving the clock to exactly 09:01:00 is what starts the recording, and the engine gets up to
  // 20 s to reach the recording state.
  now = QDateTime(day, QTime(9, 1, 0));
  ASSERT_TRUE(spinUntil([&] { return model.session().recordingState() == RecordingState::recording; }, engineLimit))
      << toast().toStdString();
  EXPECT_EQ(model.automation().activeScheduledSlotID(), slot.id);
  // Recording continues for 2.5 s of real time while the model's clock stays at 09:01:00, so the
  // slot must still be active afterwards.
  spinFor(2500ms);
  EXPECT_EQ(model.session().recordingState(), RecordingState::recording);

  // Reaching 09:02, the slot's end, stops the recording. A saved item appears only once saving is
  // done.
  now = QDateTime(day, QTime(9, 2, 0));
  ASSERT_TRUE(spinUntil([&] { return model.session().latestSavedItem().has_value(); }, engineLimit)) << toast().toStdString();
  // This is the real time from entering recording to entering stopping, which the file's duration
  // must match within 0.5 s.
  const double recorded = stateTimes.at(RecordingState::stopping) - stateTimes.at(RecordingState::recording);
  EXPECT_EQ(model.session().recordingState(), RecordingState::idle);
  const QString file = model.session().latestSavedItem()->url;
  // The file name carries the slot's title.
  EXPECT_TRUE(QFileInfo(file).fileName().contains(u"1교시"_s)) << file.toStdString();
  EXPECT_TRUE(toast().startsWith(u"Video saved: "_s + QFileInfo(file).fileName())) << toast().toStdString();
  ASSERT_EQ(model.automation().scheduleSlots().size(), 1u);
  // The slot is marked completed under today's date key, which is taken from the test's clock.
  EXPECT_TRUE(model.automation().scheduleSlots()[0].isCompletedToday(AutomationModel::todayDateKey(now)));
  const QString allDone = u"All scheduled sessions for today are complete"_s;
  EXPECT_TRUE(spinUntil([&] { return model.automation().nextScheduleStatusText() == allDone; }, 5s));

  const std::optional<ProbedMovie> probed = probeMovie(file);
  ASSERT_TRUE(probed);
  ASSERT_TRUE(probed->first(AVMEDIA_TYPE_VIDEO));
  EXPECT_TRUE(probed->first(AVMEDIA_TYPE_AUDIO));
  EXPECT_NEAR(probed->duration, recorded, 0.5);
  EXPECT_GT(decodeVideo(file).frames, 0);
}

TEST_F(AutomationRecording, lectureSoundStartsAClipThatSilenceSaves) {
  usePrivateSoundServer();
  auto& settings = SettingsStore::shared();
  // These values are written before RealServicesModel is built so that it reads them when it
  // loads. The assertions after unlocking confirm that they took.
  settings.setInteger(u"Brivora.aiSilenceTimeoutSeconds"_s, silenceSeconds);
  settings.setDouble(u"Brivora.aiTriggerHoldSeconds"_s, holdSeconds);
  // No clock function is passed here, so the sound trigger runs on real time.
  real = std::make_unique<RealServicesModel>(root() + u"/Recordings"_s, quit);
  AppViewModel& model = real->model();
  ASSERT_TRUE(real->waitUntilUnlocked());
  ASSERT_EQ(model.automation().aiSilenceTimeoutSeconds(), silenceSeconds);
  ASSERT_DOUBLE_EQ(model.automation().aiTriggerHoldSeconds(), holdSeconds);
  model.captureTarget().setTargetMode(CaptureTargetMode::fullScreen);
  model.preferences().setVideoFileFormat(VideoFileFormat::m4a);
  model.toggleAISoundAutoMode();
  ASSERT_TRUE(spinUntil([&] { return model.automation().isAISoundAutoArmed(); }, 5s)) << toast().toStdString();
  EXPECT_EQ(toast(), SoundTrigger::armedNotice(silenceSeconds));
  // One second of the private server's silence must not start a recording.
  spinFor(1s);
  EXPECT_EQ(model.session().recordingState(), RecordingState::idle) << "silence starts nothing";
  timeStates();

  // A 440 Hz tone at amplitude 0.3, played into the private server, stands in for the lecture.
  TonePlayer lecture(toneFrequency, toneAmplitude, 3);
  ASSERT_TRUE(lecture.play());
  ASSERT_TRUE(spinUntil([&] { return model.session().recordingState() == RecordingState::recording; }, engineLimit))
      << toast().toStdString();
  EXPECT_TRUE(model.automation().isCurrentRecordingAITriggered());
  EXPECT_EQ(toast(), u"✨ Lecture sound detected! AI auto-recording (clip 1) started."_s);

  // The save has to wait for the engine and for the 15 s of silence that ends the clip, so the
  // limit is 20 + 15 = 35 s.
  const auto savingLimit = engineLimit + std::chrono::seconds(silenceSeconds);
  ASSERT_TRUE(spinUntil([&] { return model.session().latestSavedItem().has_value(); }, savingLimit)) << toast().toStdString();
  EXPECT_EQ(toast(), SoundTrigger::clipSavedNotice(silenceSeconds));
  // Clip 1 has been saved, so the sequence number now names the next clip, 2.
  EXPECT_EQ(model.automation().aiClipSequenceNumber(), 2);
  EXPECT_TRUE(model.automation().isAISoundAutoArmed()) << "listening for the next lesson";
  const double recorded = stateTimes.at(RecordingState::stopping) - stateTimes.at(RecordingState::recording);
  // The recording lasts at least the silence timeout, because the clip stops only after 15 s
  // without sound.
  EXPECT_GE(recorded, silenceSeconds);

  // The file begins with the lecture and ends in the silence that saved it.
  const std::vector<float> left = decodeAudioChannel(model.session().latestSavedItem()->url, 0);
  // The number of decoded left-channel samples divided by 48 000 gives the file's length in
  // seconds.
  const double seconds = static_cast<double>(left.size()) / sampleRate;
  EXPECT_NEAR(seconds, recorded, 0.5);
  // The first half second must hold the tone above half its played amplitude, that is above 0.15.
  EXPECT_GT(typicalAmplitude(left, toneFrequency, sampleRate, 0, 0.5), toneAmplitude / 2);
  // From 10 s before the end until half a second before it, the tone must stay below 0.01, which
  // is the silence that saved the clip.
  EXPECT_LT(typicalAmplitude(left, toneFrequency, sampleRate, seconds - 10, seconds - 0.5), 0.01);
}

}  // namespace
