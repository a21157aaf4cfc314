// The timetable run by the master clock over whole days, with the wall clock
// in the test's hand: the day's slots one after another, starts that fail,
// starts that meet another start, the done mark, midnight and the clock
// moved by daylight saving time.
#include "AutomationFixture.h"
#include "model/ScheduleSlotFixture.h"
#include "model/session/SessionModel.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace Qt::StringLiterals;

namespace {

const QString allDone = u"All scheduled sessions for today are complete"_s;
const QString engineRefusal = u"no room for the file"_s;
const QString failedStart = u"Recording failed to start: The recording file could not be started: no room for the file"_s;

class ScheduleDay : public AutomationFixture {
 protected:
  void SetUp() override {
    AutomationFixture::SetUp();
    L10n::setCurrent(AppLanguage::en);
  }

  // Built with the timetable, which arms the schedule at 06:00.
  void buildWith(const std::vector<ScheduleSlot>& timetable) {
    build();
    automation().setScheduleSlots(timetable);
    ASSERT_TRUE(automation().isScheduleArmed());
    model().session().setStatusToastMessage(std::nullopt);
    QObject::connect(&model().session(), &SessionModel::recordingStateChanged, [this] {
      if (model().session().recordingState() == RecordingState::starting) ++starts;
    });
    QObject::connect(&model().session(), &SessionModel::statusToastMessageChanged, [this] {
      if (model().session().statusToastMessage()) toasts.push_back(*model().session().statusToastMessage());
    });
  }

  const ScheduleSlot& slotAt(size_t index) { return automation().scheduleSlots().at(index); }
  bool doneToday(size_t index) { return slotAt(index).isCompletedToday(AutomationModel::todayDateKey(*harness.now)); }
  QString status() { return automation().nextScheduleStatusText().value_or(u"(none)"_s); }
  int toastsSaying(const QString& text) { return static_cast<int>(std::ranges::count(toasts, text)); }

  // A recording of the slot starts at this tick, gets a picture and runs.
  void expectStartAt(const QDateTime& at, size_t slotIndex) {
    tickAt(at);
    ASSERT_TRUE(waitForState(RecordingState::recording)) << at.toString().toStdString();
    ASSERT_EQ(automation().activeScheduledSlotID(), slotAt(slotIndex).id);
    recordAPicture();
  }

  int starts = 0;
  std::vector<QString> toasts;
};

TEST_F(ScheduleDay, theDaysSlotsStartStopAtTheirEndsAndAreDoneInTurn) {
  buildWith({slot(u"1교시"_s, 9, 0, 9, 50), slot(u"2교시"_s, 10, 0, 10, 50)});

  tickAt(today(8, 59, 59));
  EXPECT_EQ(status(), u"Next: 1교시 (09:00) · in 00m 01s"_s);
  ModelHarness::spin();
  EXPECT_EQ(starts, 0);

  expectStartAt(today(9, 0, 0), 0);
  EXPECT_EQ(model().session().statusToastMessage(), u"⏰ Scheduled recording started: 1교시 (09:00 → 09:50)"_s);
  tickAt(today(9, 30));
  EXPECT_EQ(status(), u"Next: 2교시 (10:00) · in 30m 00s"_s) << "the line names the following slot";
  tickAt(today(9, 49, 59));
  EXPECT_EQ(model().session().recordingState(), RecordingState::recording);

  tickAt(today(9, 50, 0));
  ASSERT_TRUE(waitForState(RecordingState::idle));
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return model().session().latestSavedItem().has_value(); }));
  const QString firstFile = model().session().latestSavedItem()->url;
  EXPECT_TRUE(doneToday(0));
  EXPECT_FALSE(doneToday(1));
  tickAt(today(9, 50, 1));
  EXPECT_EQ(status(), u"Next: 2교시 (10:00) · in 09m 59s"_s);

  expectStartAt(today(10, 0, 0), 1);
  tickAt(today(10, 50, 0));
  ASSERT_TRUE(waitForState(RecordingState::idle));
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return model().session().latestSavedItem()->url != firstFile; }));
  EXPECT_TRUE(doneToday(1));

  tickAt(today(10, 50, 1));
  EXPECT_EQ(status(), allDone);
  tickAt(today(23, 59, 59));
  ModelHarness::spin();
  EXPECT_EQ(starts, 2);
  EXPECT_TRUE(automation().isScheduleArmed());
  EXPECT_TRUE(sleepPrevented()) << "an armed schedule keeps the machine awake all day";
}

TEST_F(ScheduleDay, aFailedStartWaitsAMinuteBeforeTheSlotIsTriedAgainAndIsToldOnce) {
  buildWith({slot(u"1교시"_s, 10, 0, 10, 50)});
  harness.writers.refusal = engineRefusal;

  tickAt(today(10, 0, 0));
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return toastsSaying(failedStart) == 1; }));
  EXPECT_EQ(model().session().recordingState(), RecordingState::idle);
  for (int second = 1; second < 60; ++second) tickAt(today(10, 0, second));
  ModelHarness::spin();
  EXPECT_EQ(starts, 1) << "no attempt within the minute";

  tickAt(today(10, 1, 0));
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return starts == 2 && model().session().recordingState() == RecordingState::idle; }));
  ModelHarness::spin();
  EXPECT_EQ(toastsSaying(failedStart), 1) << "the same failure is not told again";

  harness.writers.refusal.reset();
  tickAt(today(10, 1, 59));
  ModelHarness::spin();
  EXPECT_EQ(starts, 2);
  expectStartAt(today(10, 2, 0), 0);
  EXPECT_EQ(toasts.back(), u"⏰ Scheduled recording started: 1교시 (10:00 → 10:50)"_s);
}

TEST_F(ScheduleDay, aFailedStartWithoutAScreenDoesNotRaiseTheGuideAgainAtEveryTry) {
  buildWith({slot(u"1교시"_s, 10, 0, 10, 50)});
  harness.permissions.capture->imageAvailable = false;
  int guideRequests = 0;
  QObject::connect(&model().startupGate(), &StartupGateModel::showPermissionGuideChanged, [&] {
    if (model().startupGate().showPermissionGuide()) ++guideRequests;
  });

  tickAt(today(10, 0, 0));
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return guideRequests == 1; }));
  const size_t told = toasts.size();
  for (int minute = 1; minute <= 3; ++minute) {
    const int checks = harness.permissions.display->probes;
    tickAt(today(10, minute, 0));
    // Each minute the slot is tried again: the screen is checked once more.
    ASSERT_TRUE(ModelHarness::spinUntil([&] { return harness.permissions.display->probes == checks + 1; }));
    ModelHarness::spin();
  }
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(guideRequests, 1);
  EXPECT_EQ(toasts.size(), told);
}

// The user's own start is still being checked when the slot falls due: the
// slot does not ask meanwhile, so it has not failed, and starts as soon as
// the user's recording has ended.
TEST_F(ScheduleDay, aStartUnderWayKeepsTheSlotWaitingWithoutCountingAsItsFailure) {
  buildWith({slot(u"1교시"_s, 10, 0, 10, 50)});
  harness.now = today(10, 0, 0);
  model().toggleStartStopRecording();
  automation().evaluateSchedulesTick(today(10, 0, 0));
  automation().evaluateSchedulesTick(today(10, 0, 0));
  ASSERT_TRUE(waitForState(RecordingState::recording));
  ModelHarness::spin();
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(automation().activeScheduledSlotID()) << "the user's recording";

  tickAt(today(10, 0, 1));
  model().toggleStartStopRecording();
  ASSERT_TRUE(waitForState(RecordingState::idle));
  expectStartAt(today(10, 0, 2), 0);
  EXPECT_EQ(starts, 2);
}

TEST_F(ScheduleDay, ticksWhileTheSlotsStartIsCheckedAskForNoSecondRecording) {
  buildWith({slot(u"1교시"_s, 10, 0, 10, 50)});
  // The start path waits for its screen check; the clock and the user go on.
  for (int second = 0; second <= 5; ++second) {
    harness.now = today(10, 0, second);
    automation().evaluateSchedulesTick(*harness.now);
    model().toggleStartStopRecording();
  }
  ASSERT_TRUE(waitForState(RecordingState::recording));
  ModelHarness::spin(100);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(automation().activeScheduledSlotID(), slotAt(0).id);
}

TEST_F(ScheduleDay, onlyARecordingThatLeftAFileMarksItsSlotDone) {
  buildWith({slot(u"1교시"_s, 10, 0, 10, 50)});
  tickAt(today(10, 0, 0));
  ASSERT_TRUE(waitForState(RecordingState::recording));
  // No picture reached the file: stopping it by hand leaves nothing.
  harness.now = today(10, 5, 0);
  model().toggleStartStopRecording();
  ASSERT_TRUE(waitForState(RecordingState::idle));
  EXPECT_EQ(model().session().statusToastMessage(), u"⚠️ The recording file could not be completed; nothing was saved."_s);
  EXPECT_FALSE(doneToday(0));

  expectStartAt(today(10, 5, 1), 0);
  model().toggleStartStopRecording();
  ASSERT_TRUE(waitForState(RecordingState::idle));
  EXPECT_TRUE(doneToday(0)) << "stopped early by hand, but saved";
  EXPECT_EQ(decodeScheduleSlots(*settings().data(u"Brivora.scheduleSlots.v1"_s)), automation().scheduleSlots());
  tickAt(today(10, 6, 0));
  ModelHarness::spin();
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(status(), allDone);
}

TEST_F(ScheduleDay, afterMidnightTheDoneSlotsRunAgain) {
  buildWith({slot(u"1교시"_s, 9, 0, 9, 50)});
  expectStartAt(today(9, 0, 0), 0);
  tickAt(today(9, 50, 0));
  ASSERT_TRUE(waitForState(RecordingState::idle));
  tickAt(today(23, 59, 59));
  EXPECT_EQ(status(), allDone);

  const QDate tomorrow = QDate::currentDate().addDays(1);
  tickAt(QDateTime(tomorrow, QTime(0, 0, 0)));
  EXPECT_FALSE(doneToday(0)) << "yesterday's mark";
  EXPECT_EQ(status(), u"Next: 1교시 (09:00) · in 9h 00m"_s);
  tickAt(QDateTime(tomorrow, QTime(9, 0, 0)));
  ASSERT_TRUE(waitForState(RecordingState::recording));
  EXPECT_EQ(starts, 2);
}

// The clock of a zone with daylight saving time: the model reads the time of
// day, which jumps while the instants go on one second at a time.
class ScheduleDayInBerlin : public ScheduleDay {
 protected:
  void SetUp() override {
    previousZone_ = qgetenv("TZ");
    hadZone_ = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    ScheduleDay::SetUp();
  }
  void TearDown() override {
    ScheduleDay::TearDown();
    if (hadZone_) {
      qputenv("TZ", previousZone_);
    } else {
      qunsetenv("TZ");
    }
    tzset();
  }
  static QDateTime utc(const QDate& date, int hour, int minute, int second = 0) {
    return QDateTime(date, QTime(hour, minute, second), Qt::UTC);
  }

 private:
  QByteArray previousZone_;
  bool hadZone_ = false;
};

// 2026-03-29: at 01:00 UTC the local time goes from 01:59:59 to 03:00:00.
TEST_F(ScheduleDayInBerlin, theHourSkippedInSpringEndsTheRunningSlotAndStartsTheNextLate) {
  const QDate day(2026, 3, 29);
  harness.now = utc(day, 0, 0);
  buildWith({slot(u"새벽"_s, 1, 30, 2, 30), slot(u"사라짐"_s, 2, 0, 2, 30), slot(u"늦게"_s, 2, 40, 3, 20)});
  expectStartAt(utc(day, 0, 30), 0);
  tickAt(utc(day, 0, 59, 59));
  EXPECT_EQ(automation().currentClockText(), u"01:59:59"_s);
  EXPECT_EQ(model().session().recordingState(), RecordingState::recording);

  tickAt(utc(day, 1, 0, 0));
  EXPECT_EQ(automation().currentClockText(), u"03:00:00"_s);
  ASSERT_TRUE(waitForState(RecordingState::idle)) << "its end has passed";
  EXPECT_TRUE(doneToday(0));
  // The slot whose window is open now starts late, at the next second.
  expectStartAt(utc(day, 1, 0, 1), 2);
  EXPECT_FALSE(doneToday(1));
  tickAt(utc(day, 1, 20, 0));
  ASSERT_TRUE(waitForState(RecordingState::idle)) << "stopped at 03:20";
  tickAt(utc(day, 1, 20, 1));
  EXPECT_EQ(starts, 2) << "the slot inside the skipped hour never starts";
  EXPECT_EQ(status(), allDone);
}

// 2026-10-25: at 01:00 UTC the local time goes back from 02:59:59 to 02:00:00.
TEST_F(ScheduleDayInBerlin, theHourRepeatedInAutumnRecordsADoneSlotOnceAndLengthensTheRunningOne) {
  const QDate day(2026, 10, 25);
  harness.now = utc(day, 0, 0);
  buildWith({slot(u"첫째"_s, 2, 10, 2, 40), slot(u"둘째"_s, 2, 50, 3, 30)});
  expectStartAt(utc(day, 0, 10), 0);  // 02:10 summer time
  tickAt(utc(day, 0, 40));
  ASSERT_TRUE(waitForState(RecordingState::idle));
  expectStartAt(utc(day, 0, 50), 1);  // 02:50 summer time

  tickAt(utc(day, 1, 0, 0));
  EXPECT_EQ(automation().currentClockText(), u"02:00:00"_s);
  tickAt(utc(day, 1, 15, 0));  // 02:15 winter time, inside the first slot's window again
  EXPECT_EQ(model().session().recordingState(), RecordingState::recording) << "its end lies ahead again";
  EXPECT_EQ(automation().activeScheduledSlotID(), slotAt(1).id);
  tickAt(utc(day, 2, 29, 59));
  EXPECT_EQ(model().session().recordingState(), RecordingState::recording);
  tickAt(utc(day, 2, 30, 0));  // 03:30 winter time
  ASSERT_TRUE(waitForState(RecordingState::idle));
  ModelHarness::spin();
  EXPECT_EQ(starts, 2) << "the first slot is done for the day";
}

}  // namespace
