// The daily timetable inside the model: loading and saving it, its master
// switch, the evaluation at chosen moments and the sleep guard.
#include "AutomationFixture.h"
#include "model/ScheduleSlotFixture.h"

#include "model/services/SleepGuard.h"
#include "model/session/SessionModel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The settings key under which the timetable is stored as JSON bytes; several tests compare these
// bytes exactly to tell whether the model wrote them.
const QString timetableKey = u"Brivora.scheduleSlots.v1"_s;

// Two slots as the settings file holds them, in the encoder's own form.
const QByteArray storedTimetable =
    R"json([{"endHour":9,"endMinute":50,"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","isEnabled":true,)json"
    R"json("micMode":"마이크 끔 (수업 소리만)","startHour":9,"startMinute":0,"title":"1교시"},)json"
    R"json({"endHour":10,"endMinute":55,"id":"7C9E6679-7425-40DE-944B-E07FC1F90AE7","isEnabled":false,)json"
    R"json("lastCompletedDateKey":"2026-12-13","micMode":"현재 설정 따름","startHour":10,"startMinute":5,)json"
    R"json("title":"특강"}])json";

class ModelSchedule : public AutomationFixture {
 protected:
  // Armed over an empty timetable, so arming itself starts nothing whatever
  // the time of day, then given the list to evaluate.
  void armWith(const std::vector<ScheduleSlot>& list) {
    // Emptying the list before arming means nothing is due at the real time of day when the
    // schedule arms, so only the ticks each test passes afterwards decide what starts.
    automation().setScheduleSlots({});
    automation().setIsScheduleArmed(true);
    automation().setScheduleSlots(list);
  }
};

// With nothing stored, building fills in ten periods, the first running 09:00 → 09:50 and the last
// titled 10교시, writes them under the key at once and announces the count in the current language.
TEST_F(ModelSchedule, firstLaunchGeneratesSavesAndAnnouncesTheDefaultTimetable) {
  L10n::setCurrent(AppLanguage::ko);
  build();
  const auto& list = automation().scheduleSlots();
  ASSERT_EQ(list.size(), 10u);
  EXPECT_EQ(list.front().formattedTimeRange(), u"09:00 → 09:50"_s);
  EXPECT_EQ(list.back().title, u"10교시"_s);
  EXPECT_EQ(decodeScheduleSlots(*settings().data(timetableKey)), list);
  EXPECT_EQ(model().session().statusToastMessage(), u"10개 교시 시간표가 자동으로 채워졌습니다!"_s);
}

// A stored empty array is treated like no timetable: the ten default periods replace it and are
// written back.
TEST_F(ModelSchedule, aStoredEmptyTimetableIsReplacedAndSaved) {
  settings().setData(timetableKey, "[]");
  build();
  EXPECT_EQ(automation().scheduleSlots().size(), 10u);
  EXPECT_EQ(decodeScheduleSlots(*settings().data(timetableKey)), automation().scheduleSlots());
}

// Every stored field survives loading: the disabled flag, the mic mode read from its Korean label
// and the done mark; the bytes stay identical, so loading writes nothing.
TEST_F(ModelSchedule, aStoredTimetableIsLoadedAsItIsAndNotWrittenBack) {
  settings().setData(timetableKey, storedTimetable);
  build();
  ASSERT_EQ(automation().scheduleSlots().size(), 2u);
  const ScheduleSlot& second = automation().scheduleSlots()[1];
  EXPECT_EQ(second.title, u"특강"_s);
  EXPECT_FALSE(second.isEnabled);
  EXPECT_EQ(second.micMode, ScheduleMicMode::followCurrent);
  EXPECT_EQ(second.lastCompletedDateKey, u"2026-12-13"_s);
  EXPECT_EQ(settings().data(timetableKey), storedTimetable);
}

TEST_F(ModelSchedule, savingWritesTheListThatTheNextLaunchReadsBack) {
  settings().setData(timetableKey, storedTimetable);
  build();
  // With the key removed first, the bytes written can only come from saveSchedules, and they equal
  // the stored form, so encoding reproduces the same key order and layout.
  settings().remove(timetableKey);
  automation().saveSchedules(std::nullopt);
  EXPECT_EQ(settings().data(timetableKey), storedTimetable);

  automation().addEmptyScheduleSlot();
  const auto saved = automation().scheduleSlots();
  // A second harness on the same clock builds from the settings the first one wrote and must read
  // back the list with the added slot.
  ModelHarness next;
  next.now = harness.now;
  next.build();
  EXPECT_EQ(next.model().automation().scheduleSlots(), saved);
}

TEST_F(ModelSchedule, anUnreadableTimetableStaysStoredUntilTheUserEditsTheTimetable) {
  // The entry has no start or end fields, so the stored timetable cannot be decoded.
  const QByteArray unreadable = R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","title":"1교시"}])";
  settings().setData(timetableKey, unreadable);
  L10n::setCurrent(AppLanguage::en);
  build();
  EXPECT_EQ(automation().scheduleSlots().size(), 10u) << "the default timetable is used";
  EXPECT_EQ(model().session().statusToastMessage(),
            u"The saved timetable could not be read; using the default timetable. The saved one is kept until you "
            u"change the timetable."_s);
  EXPECT_EQ(settings().data(timetableKey), unreadable);

  // A done mark is no edit of the user's: the file stays as it is.
  automation().saveSchedules(std::nullopt);
  // Saving without any edit by the user leaves the unreadable bytes in place.
  EXPECT_EQ(settings().data(timetableKey), unreadable);

  // Removing a slot is an edit by the user, so the nine remaining default slots now overwrite the
  // unreadable entry.
  automation().removeScheduleSlot(automation().scheduleSlots().front().id);
  EXPECT_EQ(decodeScheduleSlots(*settings().data(timetableKey)), automation().scheduleSlots());
  EXPECT_EQ(automation().scheduleSlots().size(), 9u);
}

TEST_F(ModelSchedule, editingOperationsSaveTheList) {
  build();
  automation().setScheduleSlots({slot(u"1교시"_s, 9, 0, 9, 50), slot(u"2교시"_s, 10, 0, 10, 50)});
  // The added slot starts an hour after the last one, 10:00 → 11:00, lasts fifty minutes and is
  // titled by the new count.
  automation().addEmptyScheduleSlot();
  ASSERT_EQ(automation().scheduleSlots().size(), 3u);
  EXPECT_EQ(automation().scheduleSlots().back().title, u"3교시"_s);
  EXPECT_EQ(automation().scheduleSlots().back().formattedTimeRange(), u"11:00 → 11:50"_s);
  EXPECT_EQ(decodeScheduleSlots(*settings().data(timetableKey)), automation().scheduleSlots());

  automation().removeScheduleSlot(automation().scheduleSlots()[1].id);
  automation().addEmptyScheduleSlot();
  // After the middle slot is removed the list has two slots, so the next added one is titled 3교시
  // again, giving two slots with that title.
  EXPECT_EQ(automation().scheduleSlots().back().title, u"3교시"_s) << "titles follow the count";
  // Removing an id that is not in the list changes nothing, and the saved bytes still match the
  // list.
  automation().removeScheduleSlot(QUuid::createUuid());
  EXPECT_EQ(automation().scheduleSlots().size(), 3u);
  EXPECT_EQ(decodeScheduleSlots(*settings().data(timetableKey)), automation().scheduleSlots());

  auto marked = automation().scheduleSlots();
  // One mark from a past date and one from today: the reset clears both, not only today's.
  marked[0].lastCompletedDateKey = u"2020-01-01"_s;
  marked[2].lastCompletedDateKey = AutomationModel::todayDateKey();
  automation().setScheduleSlots(marked);
  L10n::setCurrent(AppLanguage::en);
  automation().resetTodayCompletedFlags();
  for (const ScheduleSlot& s : automation().scheduleSlots()) EXPECT_FALSE(s.lastCompletedDateKey);
  EXPECT_EQ(decodeScheduleSlots(*settings().data(timetableKey)), automation().scheduleSlots());
  EXPECT_EQ(model().session().statusToastMessage(), u"Today's completed marks were cleared."_s);
}

TEST_F(ModelSchedule, autoFillUsesTheModelsSettingsAndAnnouncesTheCountMade) {
  L10n::setCurrent(AppLanguage::en);
  build();
  // Starting at 22:00 with 120 minutes per class, the one slot made is cut to end at 23:59.
  automation().setAutoFillStartHour(22);
  automation().setAutoFillClassMinutes(120);
  automation().setAutoFillSkipLunch(false);
  automation().applyAutoFillClassSchedule(false);
  ASSERT_EQ(automation().scheduleSlots().size(), 1u);
  EXPECT_EQ(automation().scheduleSlots()[0].formattedTimeRange(), u"22:00 → 23:59"_s);

  automation().setAutoFillStartHour(9);
  automation().setAutoFillClassMinutes(50);
  automation().setAutoFillSkipLunch(true);
  // Twenty periods are asked for and fourteen are made, so the fill stops short of the count.
  automation().setAutoFillSlotCount(20);
  std::vector<QString> toasts;
  QObject::connect(&model().session(), &SessionModel::statusToastMessageChanged, [&] {
    if (model().session().statusToastMessage()) toasts.push_back(*model().session().statusToastMessage());
  });
  automation().applyAutoFillClassSchedule(true);
  EXPECT_EQ(automation().scheduleSlots().size(), 14u);
  EXPECT_EQ(decodeScheduleSlots(*settings().data(timetableKey)), automation().scheduleSlots());
  // New slots are switched on: they arm the schedule, and that notice is the one left.
  EXPECT_TRUE(automation().isScheduleArmed());
  // The fill notice comes first and the arming notice follows it, so the arming notice is the one
  // left showing.
  EXPECT_EQ(toasts, (std::vector<QString>{u"Timetable filled in with 14 periods!"_s,
                                          u"⏰ Auto-Schedule enabled! (Sleep & Lock Screen prevented while waiting)"_s}));

  toasts.clear();
  // Filling again while the schedule is armed arms nothing more and gives only the fill notice.
  automation().applyAutoFillClassSchedule(true);
  EXPECT_EQ(toasts, std::vector<QString>{u"Timetable filled in with 14 periods!"_s}) << "an armed schedule is left alone";
}

// Whatever window is open or was ever shown: every edit of the list goes
// through the model, which arms on a slot that was not switched on before.
TEST_F(ModelSchedule, anEditThatSwitchesASlotOnArmsTheScheduleOnceWithANotice) {
  build();
  L10n::setCurrent(AppLanguage::en);
  const QString armingNotice = u"⏰ Auto-Schedule enabled! (Sleep & Lock Screen prevented while waiting)"_s;
  ScheduleSlot first = slot(u"1교시"_s, 9, 0, 9, 50);
  first.isEnabled = false;
  automation().setScheduleSlots({first});
  // Starts from a disarmed schedule whose only slot is switched off, with no toast showing.
  automation().setIsScheduleArmed(false);
  model().session().setStatusToastMessage(std::nullopt);

  first.title = u"국어"_s;
  // Renaming a slot that stays off saves the list but leaves the schedule disarmed.
  automation().setScheduleSlots({first});
  EXPECT_FALSE(automation().isScheduleArmed()) << "nothing was switched on";
  EXPECT_EQ(decodeScheduleSlots(*settings().data(timetableKey)), automation().scheduleSlots()) << "saved at once";

  first.isEnabled = true;
  automation().setScheduleSlots({first});
  EXPECT_TRUE(automation().isScheduleArmed());
  EXPECT_EQ(settings().string(u"Brivora.isScheduleArmed"_s), u"true"_s);
  EXPECT_EQ(model().session().statusToastMessage(), armingNotice);
  EXPECT_EQ(decodeScheduleSlots(*settings().data(timetableKey)), automation().scheduleSlots());

  model().session().setStatusToastMessage(std::nullopt);
  automation().addEmptyScheduleSlot();
  EXPECT_FALSE(model().session().statusToastMessage()) << "an armed schedule is left alone";

  first.isEnabled = false;
  automation().setScheduleSlots({first});
  // The schedule stays armed with no slot switched on.
  EXPECT_TRUE(automation().isScheduleArmed()) << "switching a slot off never disarms";

  automation().setIsScheduleArmed(false);
  automation().addEmptyScheduleSlot();
  EXPECT_TRUE(automation().isScheduleArmed()) << "an added slot is switched on";
  EXPECT_EQ(model().session().statusToastMessage(), armingNotice);

  // The previous set given by hand, as a window may pass it.
  automation().setIsScheduleArmed(false);
  // With an empty previous set, each slot that is switched on now counts as newly switched on, so
  // saving arms the schedule.
  automation().saveSchedules(std::set<QUuid>{});
  EXPECT_TRUE(automation().isScheduleArmed());
}

TEST_F(ModelSchedule, theMasterSwitchIsStoredOnEveryWriteAndDisarmingClearsTheStatusLine) {
  build();
  automation().setScheduleSlots({});
  int notifications = 0;
  QObject::connect(&automation(), &AutomationModel::isScheduleArmedChanged, [&] { ++notifications; });
  automation().setIsScheduleArmed(true);
  EXPECT_TRUE(automation().nextScheduleStatusText());
  settings().remove(u"Brivora.isScheduleArmed"_s);
  // Writing true while already armed still notifies a second time and writes the removed key back.
  automation().setIsScheduleArmed(true);
  EXPECT_EQ(notifications, 2);
  EXPECT_EQ(settings().string(u"Brivora.isScheduleArmed"_s), u"true"_s);
  automation().setIsScheduleArmed(false);
  EXPECT_EQ(settings().string(u"Brivora.isScheduleArmed"_s), u"false"_s);
  // Disarming clears the status line rather than leaving text in it.
  EXPECT_FALSE(automation().nextScheduleStatusText());
}

TEST_F(ModelSchedule, evaluationComposesTheStatusLineWhileNothingIsDue) {
  build();
  L10n::setCurrent(AppLanguage::en);
  ScheduleSlot done = slot(u"2교시"_s, 10, 0, 10, 50);
  // The mark carries today's date, so 2교시 is skipped and the status line names 3교시 although it is
  // listed first.
  done.lastCompletedDateKey = AutomationModel::todayDateKey(today(12, 0));
  armWith({slot(u"3교시"_s, 11, 0, 11, 50), done});

  automation().evaluateSchedulesTick(today(8, 55));
  // Durations of an hour or more show hours and minutes (08:55 to 11:00 gives 2h 05m); under an
  // hour they show minutes and seconds (10:59:01 gives 00m 59s).
  EXPECT_EQ(automation().nextScheduleStatusText(), u"Next: 3교시 (11:00) · in 2h 05m"_s);
  automation().evaluateSchedulesTick(today(10, 59, 1));
  EXPECT_EQ(automation().nextScheduleStatusText(), u"Next: 3교시 (11:00) · in 00m 59s"_s);
  automation().evaluateSchedulesTick(today(11, 50));
  // At 11:50 the end of 3교시 is reached and no slot lies ahead, so the line reports the day as
  // complete even though 3교시 was never recorded.
  EXPECT_EQ(automation().nextScheduleStatusText(), u"All scheduled sessions for today are complete"_s);

  L10n::setCurrent(AppLanguage::ko);
  automation().evaluateSchedulesTick(today(11, 50));
  EXPECT_EQ(automation().nextScheduleStatusText(), u"오늘 예정된 예약 녹화가 모두 완료되었습니다"_s);
  ModelHarness::spin();
  // The 11:50 tick started nothing, as a slot's end lies outside its window.
  EXPECT_EQ(model().session().recordingState(), RecordingState::idle);
}

TEST_F(ModelSchedule, aDueSlotStartsAndStopsAtItsEndMarkedDone) {
  build();
  const int hour = 14;
  ScheduleSlot disabled = slot(u"off"_s, hour, 0, hour, 50);
  disabled.isEnabled = false;
  const ScheduleSlot first = slot(u"1교시"_s, hour, 0, hour, 50);
  const ScheduleSlot twin = slot(u"twin"_s, hour, 0, hour, 50);
  armWith({disabled, first, twin});

  // One second before the start nothing is due.
  automation().evaluateSchedulesTick(today(hour - 1, 59, 59));
  ModelHarness::spin();
  EXPECT_EQ(model().session().recordingState(), RecordingState::idle);

  // A tick twenty minutes into the window still starts the slot late; the disabled slot is passed
  // over and, of two slots with the same times, the one listed first is the one recorded.
  automation().evaluateSchedulesTick(today(hour, 20));
  ASSERT_TRUE(waitForState(RecordingState::recording));
  EXPECT_EQ(automation().activeScheduledSlotID(), first.id);
  EXPECT_FALSE(automation().isCurrentRecordingAITriggered());
  // Gives the file a picture so that stopping saves it and marks the slot done.
  recordAPicture();

  automation().evaluateSchedulesTick(today(hour, 49, 59));
  EXPECT_EQ(model().session().recordingState(), RecordingState::recording);

  // The end is exclusive: 14:49:59 keeps recording, 14:50:00 stops.
  automation().evaluateSchedulesTick(today(hour, 50, 0));
  ASSERT_TRUE(waitForState(RecordingState::idle));
  EXPECT_FALSE(automation().activeScheduledSlotID());
  EXPECT_EQ(automation().scheduleSlots()[1].lastCompletedDateKey, AutomationModel::todayDateKey());
  // Only the slot that ran is marked; its twin with the same times gets no mark, and the list is
  // saved with the mark.
  EXPECT_FALSE(automation().scheduleSlots()[2].lastCompletedDateKey);
  EXPECT_EQ(decodeScheduleSlots(*settings().data(timetableKey)), automation().scheduleSlots());
}

// What a file kept before it failed is the slot's recording: the slot is done
// and does not start again while its time lasts.
TEST_F(ModelSchedule, aSlotWhoseFileFailedMidwayIsMarkedDone) {
  build();
  const ScheduleSlot running = slot(u"1교시"_s, 10, 0, 10, 50);
  armWith({running});
  automation().evaluateSchedulesTick(today(10, 5));
  ASSERT_TRUE(waitForState(RecordingState::recording));
  recordAPicture();
  harness.writers.logs.back()->failNextAppend = true;  // the disk is full from here on
  recordAPicture();
  recordAPicture();
  ASSERT_TRUE(waitForState(RecordingState::idle));
  EXPECT_FALSE(model().session().latestSavedItem());
  // Although no finished recording is reported, the slot is marked done for today.
  EXPECT_EQ(automation().scheduleSlots()[0].lastCompletedDateKey, AutomationModel::todayDateKey());

  // A tick inside the same window starts nothing, as the slot is done.
  automation().evaluateSchedulesTick(today(10, 10));
  ModelHarness::spin();
  EXPECT_EQ(model().session().recordingState(), RecordingState::idle);
}

TEST_F(ModelSchedule, switchingTheRunningSlotOffStopsItAtTheNextEvaluation) {
  build();
  ScheduleSlot running = slot(u"1교시"_s, 10, 0, 10, 50);
  armWith({running});
  automation().evaluateSchedulesTick(today(10, 5));
  ASSERT_TRUE(waitForState(RecordingState::recording));
  recordAPicture();

  running.isEnabled = false;
  automation().setScheduleSlots({running});
  // The list change alone stops nothing; the next tick finds the running slot switched off, stops
  // it and marks it done, as it had a picture.
  automation().evaluateSchedulesTick(today(10, 6));
  ASSERT_TRUE(waitForState(RecordingState::idle));
  EXPECT_EQ(automation().scheduleSlots()[0].lastCompletedDateKey, AutomationModel::todayDateKey());
}

TEST_F(ModelSchedule, aDeletedRunningSlotAndAManualRecordingAreNotStoppedByTheSchedule) {
  build();
  const ScheduleSlot running = slot(u"1교시"_s, 10, 0, 10, 50);
  armWith({running});
  automation().evaluateSchedulesTick(today(10, 5));
  ASSERT_TRUE(waitForState(RecordingState::recording));
  automation().setScheduleSlots({});
  // At 11:00, past the deleted slot's end, the recording keeps running and the line still reports
  // a scheduled recording.
  automation().evaluateSchedulesTick(today(11, 0));
  ModelHarness::spin();
  EXPECT_EQ(model().session().recordingState(), RecordingState::recording);
  EXPECT_EQ(automation().nextScheduleStatusText(), ::tr(u"예약 녹화 진행 중"_s, u"Scheduled recording active"_s));
}

TEST_F(ModelSchedule, evaluationsBeforeTheStartAnswersAskForOneRecordingOnly) {
  build();
  armWith({slot(u"1교시"_s, 10, 0, 10, 50)});
  int starts = 0;
  QObject::connect(&model().session(), &SessionModel::recordingStateChanged, [&] {
    if (model().session().recordingState() == RecordingState::starting) ++starts;
  });
  automation().evaluateSchedulesTick(today(10, 5, 0));
  // Two ticks come before the start has answered, and a third after; one start is asked for in
  // all.
  automation().evaluateSchedulesTick(today(10, 5, 1));
  ModelHarness::spin();
  automation().evaluateSchedulesTick(today(10, 5, 2));
  ASSERT_TRUE(waitForState(RecordingState::recording));
  ModelHarness::spin();
  EXPECT_EQ(starts, 1);
}

TEST_F(ModelSchedule, theDisarmedScheduleStartsNothing) {
  build();
  automation().setScheduleSlots({slot(u"1교시"_s, 10, 0, 10, 50)});
  automation().setIsScheduleArmed(false);
  automation().evaluateSchedulesTick(today(10, 5));
  ModelHarness::spin();
  EXPECT_EQ(model().session().recordingState(), RecordingState::idle);
  // When disarmed there is no status line at all.
  EXPECT_FALSE(automation().nextScheduleStatusText());
}

TEST_F(ModelSchedule, clockTextAndDateKey) {
  build();
  automation().updateClockDisplay(today(7, 5, 9));
  EXPECT_EQ(automation().currentClockText(), u"07:05:09"_s);
  // The key uses the local date as year-month-day, so 23:59 still belongs to that date.
  EXPECT_EQ(AutomationModel::todayDateKey(QDateTime(QDate(2026, 1, 2), QTime(23, 59))), u"2026-01-02"_s);
}

TEST_F(ModelSchedule, theSleepGuardHoldsWhileTheScheduleIsArmed) {
  build();
  automation().setScheduleSlots({});
  EXPECT_FALSE(sleepPrevented());
  automation().setIsScheduleArmed(true);
  EXPECT_TRUE(sleepPrevented());
  // The guard holds the display awake with the guard's default reason.
  EXPECT_EQ(harness.power.displayReasons.back(), SleepGuard::defaultReason());
  automation().setIsScheduleArmed(false);
  EXPECT_FALSE(sleepPrevented());

  model().live().setIsLiveStreaming(true);
  // Each live change is followed by updateSleepGuardState before the guard is read; live streaming
  // alone holds it while disarmed.
  automation().updateSleepGuardState();
  EXPECT_TRUE(sleepPrevented());
  model().live().setIsLiveStreaming(false);
  automation().updateSleepGuardState();
  EXPECT_FALSE(sleepPrevented());
}

}  // namespace
