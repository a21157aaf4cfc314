// The sound-triggered auto-record inside the model: its settings, its switch
// and how it excludes the timetable, and the watcher fed with chosen levels.
#include "AutomationFixture.h"

#include "model/automation/SoundTrigger.h"
#include "model/session/SessionModel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Levels fed to the watcher: loud is well above the default threshold of 0.042, and quiet is
// nothing at all.
constexpr float loud = 0.3f;
constexpr float quiet = 0.0f;
// Between 80 % of the default threshold and the threshold: neither starts a
// clip nor counts as silence in one.
constexpr float inBetween = 0.035f;

class ModelSoundTrigger : public AutomationFixture {
 protected:
  // Armed over an empty timetable, so no scheduled slot gets in the way.
  AppViewModel& buildArmed() {
    // Arming comes after the timetable is emptied, so no slot can take the start.
    build();
    automation().setScheduleSlots({});
    automation().setIsAISoundAutoArmed(true);
    return model();
  }
  // Sets the level once, then runs the watcher that many times. In these tests four ticks make one
  // second, as 239 quiet ticks read as 59 silent seconds.
  void ticks(int count, float level) {
    model().audio().setSystemAudioLevel(level);
    for (int i = 0; i < count; ++i) automation().evaluateAISoundWatcherTick();
  }
  // Lets posted work run and says whether a recording was asked for.
  bool startRequested() {
    // Spinning first lets a posted start request reach the session. After that any state but idle
    // counts, so a start still in its starting state is enough.
    ModelHarness::spin();
    return model().session().recordingState() != RecordingState::idle;
  }
  void startClip() {
    // Six loud ticks are the default hold of 1.5 seconds at four ticks a second.
    ticks(6, loud);
    ASSERT_TRUE(waitForState(RecordingState::recording));
    // The clip must be marked as started by the trigger, which is what lets silence end it later.
    ASSERT_TRUE(automation().isCurrentRecordingAITriggered());
  }
};

TEST_F(ModelSoundTrigger, settersStoreEveryWriteThatLoadingWouldTake) {
  build();
  int notifications = 0;
  // Counts notifications of the threshold only.
  QObject::connect(&automation(), &AutomationModel::aiSoundThresholdChanged, [&] { ++notifications; });
  // Every value here is out of range: each setter keeps its default of 60, 1.5 and 0.042, and
  // stores nothing.
  automation().setAiSilenceTimeoutSeconds(5);
  automation().setAiTriggerHoldSeconds(0.1);
  automation().setAiSoundThreshold(0.9);
  EXPECT_EQ(automation().aiSilenceTimeoutSeconds(), 60);
  EXPECT_DOUBLE_EQ(automation().aiTriggerHoldSeconds(), 1.5);
  EXPECT_DOUBLE_EQ(automation().aiSoundThreshold(), 0.042);
  EXPECT_EQ(notifications, 1) << "a refused value is notified again as the one kept";
  EXPECT_FALSE(settings().contains(u"Brivora.aiSilenceTimeoutSeconds"_s));
  EXPECT_FALSE(settings().contains(u"Brivora.aiTriggerHoldSeconds"_s));
  EXPECT_FALSE(settings().contains(u"Brivora.aiSoundThreshold"_s));

  // In-range values are stored and read back as text.
  automation().setAiSilenceTimeoutSeconds(20);
  automation().setAiTriggerHoldSeconds(0.4);
  automation().setAiSoundThreshold(0.1);
  EXPECT_EQ(settings().string(u"Brivora.aiSilenceTimeoutSeconds"_s), u"20"_s);
  EXPECT_EQ(settings().string(u"Brivora.aiTriggerHoldSeconds"_s), u"0.4"_s);
  EXPECT_EQ(settings().string(u"Brivora.aiSoundThreshold"_s), u"0.1"_s);

  // Removing the key and setting the same value again still notifies, the third time in all, and
  // writes the key back. An equal value is not skipped.
  settings().remove(u"Brivora.aiSoundThreshold"_s);
  automation().setAiSoundThreshold(automation().aiSoundThreshold());
  EXPECT_EQ(notifications, 3);
  EXPECT_EQ(settings().string(u"Brivora.aiSoundThreshold"_s), u"0.1"_s);
}

TEST_F(ModelSoundTrigger, storedValuesWithinTheirBoundsAreLoaded) {
  // 90 seconds, a 0.3 second hold and a 0.25 threshold are all accepted when loading.
  settings().setInteger(u"Brivora.aiSilenceTimeoutSeconds"_s, 90);
  settings().setDouble(u"Brivora.aiTriggerHoldSeconds"_s, 0.3);
  settings().setDouble(u"Brivora.aiSoundThreshold"_s, 0.25);
  build();
  EXPECT_EQ(automation().aiSilenceTimeoutSeconds(), 90);
  EXPECT_DOUBLE_EQ(automation().aiTriggerHoldSeconds(), 0.3);
  EXPECT_DOUBLE_EQ(automation().aiSoundThreshold(), 0.25);
}

TEST_F(ModelSoundTrigger, storedValuesOutsideTheirBoundsAreIgnoredAndKept) {
  // 14 seconds, a 0.2 second hold and a 0.3 threshold are all refused at load. The defaults apply,
  // and the stored text is left untouched.
  settings().setInteger(u"Brivora.aiSilenceTimeoutSeconds"_s, 14);
  settings().setDouble(u"Brivora.aiTriggerHoldSeconds"_s, 0.2);
  settings().setDouble(u"Brivora.aiSoundThreshold"_s, 0.3);
  build();
  EXPECT_EQ(automation().aiSilenceTimeoutSeconds(), 60);
  EXPECT_DOUBLE_EQ(automation().aiTriggerHoldSeconds(), 1.5);
  EXPECT_DOUBLE_EQ(automation().aiSoundThreshold(), 0.042);
  EXPECT_EQ(settings().string(u"Brivora.aiSilenceTimeoutSeconds"_s), u"14"_s);
}

TEST_F(ModelSoundTrigger, armingTurnsTheScheduleOffAndSystemAudioOnAndHoldsTheSleepGuard) {
  build();
  automation().setScheduleSlots({});
  automation().setIsScheduleArmed(true);
  model().audio().setIsSystemAudioEnabled(false);
  // Arming the trigger below must undo all three: the armed schedule, the disabled system audio
  // and the 7 silent seconds.
  automation().setAiSilentSeconds(7);

  automation().setIsAISoundAutoArmed(true);
  EXPECT_FALSE(automation().isScheduleArmed());
  EXPECT_EQ(settings().string(u"Brivora.isScheduleArmed"_s), u"false"_s);
  EXPECT_EQ(settings().string(u"Brivora.isAISoundAutoArmed"_s), u"true"_s);
  EXPECT_TRUE(model().audio().isSystemAudioEnabled());
  EXPECT_EQ(automation().aiSilentSeconds(), 0);
  // The trigger keeps the machine from sleeping while armed, and disarming releases it.
  EXPECT_TRUE(sleepPrevented());

  automation().setIsAISoundAutoArmed(false);
  EXPECT_EQ(settings().string(u"Brivora.isAISoundAutoArmed"_s), u"false"_s);
  EXPECT_FALSE(sleepPrevented());
}

TEST_F(ModelSoundTrigger, armingTheScheduleTurnsTheTriggerOff) {
  buildArmed();
  automation().setIsScheduleArmed(true);
  EXPECT_FALSE(automation().isAISoundAutoArmed());
  EXPECT_EQ(settings().string(u"Brivora.isAISoundAutoArmed"_s), u"false"_s);
  // The sleep guard stays on, now held by the armed schedule.
  EXPECT_TRUE(sleepPrevented());
}

TEST_F(ModelSoundTrigger, bothStoredOnLaunchesWithOnlyTheScheduleArmed) {
  // An empty slot list, so the schedule loads with nothing in it.
  settings().setData(u"Brivora.scheduleSlots.v1"_s, "[]");
  settings().setBool(u"Brivora.isScheduleArmed"_s, true);
  settings().setBool(u"Brivora.isAISoundAutoArmed"_s, true);
  build();
  EXPECT_TRUE(automation().isScheduleArmed());
  EXPECT_FALSE(automation().isAISoundAutoArmed());
  EXPECT_EQ(settings().string(u"Brivora.isAISoundAutoArmed"_s), u"true"_s) << "its stored flag stays";
  EXPECT_TRUE(sleepPrevented());
}

TEST_F(ModelSoundTrigger, theStoredTriggerIsArmedAtLaunchWhenTheScheduleIsOff) {
  settings().setBool(u"Brivora.isAISoundAutoArmed"_s, true);
  build();
  EXPECT_FALSE(automation().isScheduleArmed());
  EXPECT_TRUE(automation().isAISoundAutoArmed());
  EXPECT_TRUE(sleepPrevented());
}

// Five loud ticks are 1.25 seconds, short of the 1.5 second hold; the sixth reaches it.
TEST_F(ModelSoundTrigger, continuousSoundStartsAClipOnTheSixthLoudTick) {
  buildArmed();
  ticks(5, loud);
  EXPECT_FALSE(startRequested());
  ticks(1, loud);
  ASSERT_TRUE(waitForState(RecordingState::recording));
  EXPECT_TRUE(automation().isCurrentRecordingAITriggered());
  // A trigger start is not tied to any timetable slot.
  EXPECT_FALSE(automation().activeScheduledSlotID());
}

TEST_F(ModelSoundTrigger, aLevelJustBelowTheThresholdNeverStartsAClip) {
  buildArmed();
  // 0.035 lies between 0.8 × 0.042 = 0.0336 and 0.042, so forty ticks, ten seconds of it, never
  // start a clip.
  ticks(40, inBetween);
  EXPECT_FALSE(startRequested());
}

TEST_F(ModelSoundTrigger, soundOnEveryOtherTickStartsOnTheTwentySeventhTick) {
  buildArmed();
  // Odd ticks are loud and even ticks quiet. After 26 ticks there have been 13 of each, and the
  // 27th tick is the 14th loud one.
  for (int tick = 1; tick <= 26; ++tick) ticks(1, tick % 2 == 1 ? loud : quiet);
  EXPECT_FALSE(startRequested());
  ticks(1, loud);
  EXPECT_TRUE(startRequested());
}

TEST_F(ModelSoundTrigger, aLongerHoldNeedsMoreSound) {
  buildArmed();
  // A 3 second hold at four ticks a second is 12 ticks: 11 fall short and the 12th starts.
  automation().setAiTriggerHoldSeconds(3.0);
  ticks(11, loud);
  EXPECT_FALSE(startRequested());
  ticks(1, loud);
  EXPECT_TRUE(startRequested());
}

TEST_F(ModelSoundTrigger, theDisarmedTriggerDoesNothing) {
  build();
  automation().setScheduleSlots({});
  // Forty loud ticks, ten seconds, are ignored while the trigger is off.
  ticks(40, loud);
  EXPECT_FALSE(startRequested());
}

TEST_F(ModelSoundTrigger, silenceUpToTheTimeoutSavesTheClipAndAdvancesItsNumber) {
  buildArmed();
  startClip();
  int silentSecondsNotices = 0;
  // Counts each change of the published silent-second count.
  QObject::connect(&automation(), &AutomationModel::aiSilentSecondsChanged, [&] { ++silentSecondsNotices; });

  // 239 quiet ticks are 59.75 seconds, read as 59 whole seconds; one notice per whole second gives
  // 59.
  ticks(239, quiet);
  EXPECT_EQ(automation().aiSilentSeconds(), 59);
  EXPECT_EQ(silentSecondsNotices, 59) << "published once a second";
  EXPECT_EQ(model().session().recordingState(), RecordingState::recording);

  // One in-between tick counts as sound inside a clip and resets the silence to zero.
  ticks(1, inBetween);
  EXPECT_EQ(automation().aiSilentSeconds(), 0);
  // Another 239 quiet ticks stay one tick short of the 60 second default timeout.
  ticks(239, quiet);
  EXPECT_EQ(model().session().recordingState(), RecordingState::recording);

  // The 240th quiet tick reaches 60 seconds. The clip is saved with its notice, the clip number
  // moves from 1 to 2, and the trigger stays armed.
  ticks(1, quiet);
  EXPECT_EQ(model().session().statusToastMessage(), SoundTrigger::clipSavedNotice(60));
  EXPECT_EQ(automation().aiClipSequenceNumber(), 2);
  EXPECT_EQ(automation().aiSilentSeconds(), 0);
  ASSERT_TRUE(waitForState(RecordingState::idle));
  EXPECT_FALSE(automation().isCurrentRecordingAITriggered());
  EXPECT_TRUE(automation().isAISoundAutoArmed());
}

TEST_F(ModelSoundTrigger, aRecordingStartedByHandIsNeverStoppedBySilence) {
  buildArmed();
  model().startRecordingFlow(std::nullopt, false);
  ASSERT_TRUE(waitForState(RecordingState::recording));
  // 400 quiet ticks, 100 seconds, leave the silence count at zero for a session the trigger did
  // not start.
  ticks(400, quiet);
  EXPECT_EQ(automation().aiSilentSeconds(), 0);
  ModelHarness::spin();
  EXPECT_EQ(model().session().recordingState(), RecordingState::recording);
}

TEST_F(ModelSoundTrigger, disarmingLeavesARunningClipAlone) {
  buildArmed();
  startClip();
  ticks(100, quiet);
  // Disarming during a clip resets the silence count and stops counting it, so silence never ends
  // this clip.
  automation().setIsAISoundAutoArmed(false);
  EXPECT_EQ(automation().aiSilentSeconds(), 0);
  ticks(400, quiet);
  ModelHarness::spin();
  EXPECT_EQ(model().session().recordingState(), RecordingState::recording);
  // The clip number is still 1 because no clip was saved.
  EXPECT_EQ(automation().aiClipSequenceNumber(), 1);
}

TEST_F(ModelSoundTrigger, aFailedClipStartWaitsAMinuteBeforeListeningOnAndIsToldOnce) {
  // English is chosen so the failure text below matches.
  L10n::setCurrent(AppLanguage::en);
  buildArmed();
  const QString failed = u"Recording failed to start: The recording file could not be started: no room"_s;
  // The writer refuses every file until this is reset.
  harness.writers.refusal = u"no room"_s;
  int starts = 0;
  QObject::connect(&model().session(), &SessionModel::recordingStateChanged, [&] {
    if (model().session().recordingState() == RecordingState::starting) ++starts;
  });
  int failures = 0;
  QObject::connect(&model().session(), &SessionModel::statusToastMessageChanged, [&] {
    if (model().session().statusToastMessage() == failed) ++failures;
  });
  // Waits until the given number of starts has been tried and the model has fallen back to idle
  // after the last one.
  const auto failedAgain = [&](int attempt) {
    return ModelHarness::spinUntil([&] { return starts == attempt && model().session().recordingState() == RecordingState::idle; });
  };

  ticks(6, loud);
  ASSERT_TRUE(failedAgain(1));
  ASSERT_EQ(failures, 1);
  // The sound goes on, but the minute has not passed.
  for (int hold = 0; hold < 30; ++hold) {
    // Each round of six loud ticks meets the hold again, but the harness clock has not moved, so
    // no second start is tried.
    ticks(6, loud);
    ModelHarness::spin(5);
  }
  ModelHarness::spin();
  EXPECT_EQ(starts, 1);

  // Moving the harness clock on by a minute lets the trigger try again, and the hold is counted
  // anew from here.
  harness.now = harness.now->addSecs(60);
  ticks(5, loud);
  EXPECT_FALSE(startRequested()) << "the hold time is heard afresh";
  ticks(1, loud);
  ASSERT_TRUE(failedAgain(2));
  ModelHarness::spin();
  EXPECT_EQ(failures, 1) << "the same failure is not told again";

  // With the refusal gone and another minute passed, the next clip starts normally.
  harness.writers.refusal.reset();
  harness.now = harness.now->addSecs(60);
  startClip();
  EXPECT_EQ(automation().aiClipSequenceNumber(), 1) << "a failed start does not count as a clip";
}

TEST_F(ModelSoundTrigger, armedWhileTheSystemsSoundCannotBeOpenedItSaysSoOnce) {
  build();
  automation().setScheduleSlots({});
  int told = 0;
  QObject::connect(&model().session(), &SessionModel::statusToastMessageChanged, [&] {
    if (model().session().statusToastMessage() == SoundTrigger::cannotHearNotice()) ++told;
  });
  automation().setIsAISoundAutoArmed(true);
  // With system audio working, the stream opens and no notice is given.
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return harness.systemAudio.running() == 1; }));
  ModelHarness::spin();
  EXPECT_EQ(told, 0) << "it hears";

  automation().setIsAISoundAutoArmed(false);
  // The next opening of system audio is refused.
  harness.systemAudio.refusal = u"Connection refused"_s;
  automation().setIsAISoundAutoArmed(true);
  // The notice comes once: forty ticks and further spinning do not repeat it, and the trigger
  // stays armed although it hears nothing.
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return told == 1; }));
  EXPECT_EQ(harness.systemAudio.running(), 0);
  ticks(40, quiet);
  ModelHarness::spin(100);
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(automation().isAISoundAutoArmed());
}

TEST_F(ModelSoundTrigger, theToggleDisarmsWithANotice) {
  buildArmed();
  // Toggling while armed disarms at once and says so.
  model().toggleAISoundAutoMode();
  EXPECT_FALSE(automation().isAISoundAutoArmed());
  EXPECT_EQ(model().session().statusToastMessage(), SoundTrigger::disarmedNotice());
}

TEST_F(ModelSoundTrigger, theToggleArmsOnlyWhenTheScreenCanBeRecorded) {
  build();
  // Korean is chosen so the refusal below is checked in that language.
  L10n::setCurrent(AppLanguage::ko);
  harness.permissions.capture->imageAvailable = false;
  model().toggleAISoundAutoMode();
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return model().startupGate().showPermissionGuide(); }));
  EXPECT_FALSE(automation().isAISoundAutoArmed());
  // X11 asks no permission: the notice says what stopped the test capture.
  EXPECT_EQ(model().session().statusToastMessage(),
            u"AI 소리 감지 녹화를 켤 수 없습니다: X 디스플레이는 응답하지만 화면 테스트 캡처에 실패했습니다."_s);

  harness.permissions.capture->imageAvailable = true;
  // The armed notice quotes the silence timeout set here, 30 seconds.
  automation().setAiSilenceTimeoutSeconds(30);
  model().toggleAISoundAutoMode();
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return automation().isAISoundAutoArmed(); }));
  EXPECT_EQ(model().session().statusToastMessage(), SoundTrigger::armedNotice(30));
}

TEST_F(ModelSoundTrigger, theToggleInWindowModeWithoutAWindowStartsPickingInstead) {
  build();
  model().captureTarget().setTargetMode(CaptureTargetMode::window);
  // Window mode with no window chosen: the toggle asks for a pick instead of arming.
  model().captureTarget().setSelectedWindow(std::nullopt);
  model().toggleAISoundAutoMode();
  ASSERT_TRUE(
      ModelHarness::spinUntil([&] { return model().session().statusToastMessage() == SoundTrigger::pickWindowNotice(); }));
  EXPECT_FALSE(automation().isAISoundAutoArmed());
  EXPECT_TRUE(model().captureTarget().isPickingWindowActively());
}

}  // namespace
