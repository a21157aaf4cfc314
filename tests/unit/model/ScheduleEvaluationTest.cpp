/*
 * Tests the schedule evaluation functions on one fixed day: turning a local time into a moment,
 * picking the due slot and the next slot, deciding when an active slot must stop, and building the
 * status line. Slots come from the fixture with only a title and times set. Each clock value is
 * built on the same day, so completion marks can be compared with it as today or the day before.
 * The fixture-based test switches languages, because statusLine reads the current language.
 */
#include "model/automation/ScheduleEvaluation.h"
#include "model/ScheduleSlotFixture.h"

#include "core/Localization.h"

#include "IsolatedEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ScheduleEvaluation;

namespace {

// Every moment in this file falls on this day, so a slot's lastCompletedDateKey either equals its
// key (done today) or is an earlier key.
const QDate today(2026, 3, 9);

QDateTime at(int hour, int minute, int second = 0) { return QDateTime(today, QTime(hour, minute, second)); }

QString titleOf(const std::optional<ScheduleSlot>& found) { return found ? found->title : u"none"_s; }

class ScheduleEvaluationTest : public IsolatedEnvironment {
 protected:
  // Puts the language back on Korean whatever the last row set, so a switch made here does not
  // carry into later tests.
  void TearDown() override {
    L10n::setCurrent(AppLanguage::ko);
    IsolatedEnvironment::TearDown();
  }
};

}  // namespace

TEST(ScheduleEvaluation, momentAndTextsUseLocalTime) {
  // Worked example: 10:49:59 gives minuteOfDay 10 × 60 + 49 = 649 and secondOfDay 649 × 60 + 59 =
  // 38999.
  const Moment moment = momentOf(at(10, 49, 59));
  EXPECT_EQ(moment.minuteOfDay, 649);
  EXPECT_EQ(moment.secondOfDay, 38999);
  EXPECT_EQ(moment.dateKey, u"2026-03-09"_s);
  EXPECT_EQ(clockText(at(7, 5, 3)), u"07:05:03"_s);
  EXPECT_EQ(clockText(at(23, 59, 59)), u"23:59:59"_s);
  EXPECT_EQ(dateKey(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))), u"2026-12-31"_s);
  // Local midnight converted to UTC must still give the local day's key, so dateKey works in local
  // time whatever zone the value carries.
  EXPECT_EQ(dateKey(at(0, 0).toUTC()), u"2026-03-09"_s);
}

TEST(ScheduleEvaluation, dueSlotIsTheFirstPendingSlotWhoseWindowHoldsTheMinute) {
  ScheduleSlot done = slot(u"done"_s, 10, 0, 10, 50);
  done.lastCompletedDateKey = u"2026-03-09"_s;
  ScheduleSlot doneYesterday = slot(u"yesterday"_s, 10, 0, 10, 50);
  doneYesterday.lastCompletedDateKey = u"2026-03-08"_s;
  ScheduleSlot disabled = slot(u"off"_s, 10, 0, 10, 50);
  disabled.isEnabled = false;
  // Its start lies after its end, so it has no window and is skipped.
  const ScheduleSlot invalid = slot(u"invalid"_s, 10, 50, 10, 0);
  const ScheduleSlot first = slot(u"first"_s, 10, 0, 10, 50);
  const ScheduleSlot second = slot(u"second"_s, 10, 0, 10, 50);
  const ScheduleSlot late = slot(u"late"_s, 23, 0, 23, 59);

  struct Row {
    const char* what;
    std::vector<ScheduleSlot> list;
    QDateTime now;
    QString due;
  };
  // The window holds its start minute and stops at its end minute: 10:00:00 and 10:49:59 are due,
  // 9:59:59 and 10:50:00 are not. An end of 23:59 therefore stops being due at 23:59:00, not at
  // midnight.
  const Row rows[] = {
      {"the start minute has come", {first}, at(10, 0, 0), u"first"_s},
      {"one second before the start", {first}, at(9, 59, 59), u"none"_s},
      {"a late start inside the window", {first}, at(10, 20), u"first"_s},
      {"the last second of the last minute", {first}, at(10, 49, 59), u"first"_s},
      {"the end minute has come", {first}, at(10, 50, 0), u"none"_s},
      {"list order decides equal starts", {first, second}, at(10, 5), u"first"_s},
      {"done today, disabled and invalid slots are skipped", {done, disabled, invalid, second}, at(10, 5),
       u"second"_s},
      {"a mark of yesterday does not count", {doneYesterday}, at(10, 5), u"yesterday"_s},
      {"a slot ending at 23:59 stops being due at 23:59", {late}, at(23, 59, 0), u"none"_s},
      {"an empty list", {}, at(10, 5), u"none"_s},
  };
  // Each failure prints the row's description.
  for (const Row& row : rows) EXPECT_EQ(titleOf(dueSlot(row.list, momentOf(row.now))), row.due) << row.what;
}

TEST(ScheduleEvaluation, nextSlotStartsSoonestAfterThisSecond) {
  ScheduleSlot done = slot(u"done"_s, 11, 0, 11, 50);
  done.lastCompletedDateKey = u"2026-03-09"_s;
  // The list is out of start order on purpose: among the two 11:00 slots the earlier one in the
  // list wins, and the slot marked done today is passed over.
  const std::vector<ScheduleSlot> list{slot(u"3교시"_s, 13, 0, 13, 50), done, slot(u"2교시"_s, 11, 0, 11, 50),
                                       slot(u"2교시 bis"_s, 11, 0, 11, 50), slot(u"1교시"_s, 9, 0, 9, 50)};
  EXPECT_EQ(titleOf(nextSlot(list, momentOf(at(8, 0)))), u"1교시"_s);
  // A slot starting exactly at this second is not next: at 9:00:00 the 9:00 slot is skipped in
  // favour of 11:00.
  EXPECT_EQ(titleOf(nextSlot(list, momentOf(at(9, 0, 0)))), u"2교시"_s);
  EXPECT_EQ(titleOf(nextSlot(list, momentOf(at(10, 59, 59)))), u"2교시"_s);
  EXPECT_EQ(titleOf(nextSlot(list, momentOf(at(11, 0, 0)))), u"3교시"_s);
  // At 13:00:00 no slot starts later in the day, so nothing is next.
  EXPECT_EQ(titleOf(nextSlot(list, momentOf(at(13, 0, 0)))), u"none"_s);
}

TEST(ScheduleEvaluation, theActiveSlotStopsAtItsEndOrWhenSwitchedOff) {
  ScheduleSlot running = slot(u"1교시"_s, 10, 0, 10, 50);
  EXPECT_FALSE(shouldStopActive({running}, running.id, momentOf(at(10, 49, 59))));
  EXPECT_TRUE(shouldStopActive({running}, running.id, momentOf(at(10, 50, 0))));
  EXPECT_TRUE(shouldStopActive({running}, running.id, momentOf(at(11, 30))));
  // An id that is not in the list never triggers a stop.
  EXPECT_FALSE(shouldStopActive({}, running.id, momentOf(at(11, 30)))) << "a deleted slot never stops it";
  running.isEnabled = false;
  // A disabled slot stops the recording even while inside its window.
  EXPECT_TRUE(shouldStopActive({running}, running.id, momentOf(at(10, 10))));
  const ScheduleSlot lastOfDay = slot(u"late"_s, 23, 0, 23, 59);
  EXPECT_FALSE(shouldStopActive({lastOfDay}, lastOfDay.id, momentOf(at(23, 58, 59))));
  EXPECT_TRUE(shouldStopActive({lastOfDay}, lastOfDay.id, momentOf(at(23, 59, 0))));
}

TEST_F(ScheduleEvaluationTest, statusLineInBothLanguages) {
  const ScheduleSlot third = slot(u"3교시"_s, 11, 0, 11, 50);
  struct Row {
    const char* what;
    std::optional<ScheduleSlot> next;
    QDateTime now;
    bool hasActiveSlot;
    QString english;
    QString korean;
  };
  // Worked example: from 8:55 to 11:00 is 2 h 05 m; an exact hour keeps the hour form; from
  // 10:00:01 the gap is under an hour and shows minutes and seconds. hasActiveSlot changes the
  // text only when no next slot exists.
  const Row rows[] = {
      {"hours and minutes", third, at(8, 55), false, u"Next: 3교시 (11:00) · in 2h 05m"_s,
       u"다음: 3교시 (11:00) · 2시간 05분 전"_s},
      {"exactly an hour uses the long form", third, at(10, 0), false, u"Next: 3교시 (11:00) · in 1h 00m"_s,
       u"다음: 3교시 (11:00) · 1시간 00분 전"_s},
      {"under an hour minutes and seconds", third, at(10, 0, 1), false, u"Next: 3교시 (11:00) · in 59m 59s"_s,
       u"다음: 3교시 (11:00) · 59분 59초 전"_s},
      {"one second before", third, at(10, 59, 59), true, u"Next: 3교시 (11:00) · in 00m 01s"_s,
       u"다음: 3교시 (11:00) · 00분 01초 전"_s},
      {"nothing left today", std::nullopt, at(12, 0), false, u"All scheduled sessions for today are complete"_s,
       u"오늘 예정된 예약 녹화가 모두 완료되었습니다"_s},
      {"nothing left while a scheduled recording runs", std::nullopt, at(12, 0), true,
       u"Scheduled recording active"_s, u"예약 녹화 진행 중"_s},
  };
  for (const Row& row : rows) {
    // Both languages are checked for every row, each set just before its call.
    L10n::setCurrent(AppLanguage::en);
    EXPECT_EQ(statusLine(row.next, momentOf(row.now), row.hasActiveSlot), row.english) << row.what;
    L10n::setCurrent(AppLanguage::ko);
    EXPECT_EQ(statusLine(row.next, momentOf(row.now), row.hasActiveSlot), row.korean) << row.what;
  }
}
