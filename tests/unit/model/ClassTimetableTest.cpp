/*
 * Checks the class timetable helpers. generate turns auto-fill settings into a list of periods,
 * and emptySlotAfter proposes the slot that comes after an existing list. Each table row pairs its
 * input with the exact "HH:MM → HH:MM" ranges expected, read through formattedTimeRange, so a
 * change in spacing, in the lunch move or in the end-of-day cut shows as a text difference.
 * Further tests check the state each new slot starts in, and that ids differ within one call and
 * across calls.
 */
#include "model/automation/ClassTimetable.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ClassTimetable::AutoFillSettings;

namespace {

// "09:00 → 09:50" for each slot, in list order.
QStringList ranges(const std::vector<ScheduleSlot>& list) {
  QStringList result;
  for (const ScheduleSlot& slot : list) result << slot.formattedTimeRange();
  return result;
}

// Only the end is chosen with care: the start is an hour earlier and the title a placeholder,
// because the emptySlotAfter rows vary only where the last slot ends.
ScheduleSlot slotEndingAt(int hour, int minute) {
  ScheduleSlot slot;
  slot.title = u"x"_s;
  slot.startHour = hour - 1;
  slot.endHour = hour;
  slot.endMinute = minute;
  return slot;
}

}  // namespace

// Read against the expected ranges, each settings row gives start hour, start minute, period
// length, break, count and whether periods avoid the hour from 12:00 to 13:00. Starts step by
// length plus break, so 50 + 10 puts each start on the hour. In the twenty-period row the starts
// run 9, 10, 11 and then 13 through 23, which makes fourteen. The next start, 24:00, lies past
// 23:54, so generation stops short of the count.
TEST(ClassTimetable, generatesPeriodsFromTheSettings) {
  struct Row {
    const char* what;
    AutoFillSettings settings;
    QStringList expected;
  };
  // In the midnight row, 23:50 plus 10 minutes reaches 24:00, which is shown as 23:59, and the
  // following start, also 24:00, ends the day. A first start at 23:55 gives an empty list.
  const Row rows[] = {
      {"the initial settings skip the lunch hour",
       {9, 0, 50, 10, 10, true},
       {u"09:00 → 09:50"_s, u"10:00 → 10:50"_s, u"11:00 → 11:50"_s, u"13:00 → 13:50"_s, u"14:00 → 14:50"_s,
        u"15:00 → 15:50"_s, u"16:00 → 16:50"_s, u"17:00 → 17:50"_s, u"18:00 → 18:50"_s, u"19:00 → 19:50"_s}},
      {"without the lunch rule periods run through noon",
       {11, 0, 50, 10, 3, false},
       {u"11:00 → 11:50"_s, u"12:00 → 12:50"_s, u"13:00 → 13:50"_s}},
      {"a period starting before noon that would reach into lunch moves", {11, 30, 50, 10, 1, true},
       {u"13:00 → 13:50"_s}},
      {"a period ending exactly at noon stays, the next moves",
       {11, 0, 60, 0, 2, true},
       {u"11:00 → 12:00"_s, u"13:00 → 14:00"_s}},
      {"a start inside the lunch hour moves to its end", {12, 30, 20, 0, 1, true}, {u"13:00 → 13:20"_s}},
      {"from 13:00 on nothing moves", {13, 0, 50, 10, 2, true}, {u"13:00 → 13:50"_s, u"14:00 → 14:50"_s}},
      {"the end is cut to 23:59 and the day stops", {22, 0, 120, 10, 5, false}, {u"22:00 → 23:59"_s}},
      {"a midnight end is cut and a start after 23:54 stops", {23, 50, 10, 0, 5, false}, {u"23:50 → 23:59"_s}},
      {"a first start after 23:54 makes nothing", {23, 55, 10, 0, 3, false}, {}},
      {"twenty periods from nine fit fourteen",
       {9, 0, 50, 10, 20, true},
       {u"09:00 → 09:50"_s, u"10:00 → 10:50"_s, u"11:00 → 11:50"_s, u"13:00 → 13:50"_s, u"14:00 → 14:50"_s,
        u"15:00 → 15:50"_s, u"16:00 → 16:50"_s, u"17:00 → 17:50"_s, u"18:00 → 18:50"_s, u"19:00 → 19:50"_s,
        u"20:00 → 20:50"_s, u"21:00 → 21:50"_s, u"22:00 → 22:50"_s, u"23:00 → 23:50"_s}},
      {"a count below one still makes one period", {8, 15, 45, 5, 0, true}, {u"08:15 → 09:00"_s}},
      {"a period of no length makes nothing", {8, 0, 0, 5, 3, true}, {}},
  };
  // The row text goes into the failure message so that a failing row names itself, and EXPECT lets
  // the loop go on through every row.
  for (const Row& row : rows) {
    EXPECT_EQ(ranges(ClassTimetable::generate(row.settings)), row.expected) << row.what;
  }
}

// Three periods from 09:00 are enough to check the state every generated slot starts in.
TEST(ClassTimetable, generatedPeriodsAreNewEnabledAndRecordWithoutTheMicrophone) {
  const auto list = ClassTimetable::generate({9, 0, 50, 10, 3, true});
  ASSERT_EQ(list.size(), 3u);
  QStringList titles;
  for (const ScheduleSlot& slot : list) {
    titles << slot.title;
    EXPECT_TRUE(slot.isEnabled);
    EXPECT_EQ(slot.micMode, ScheduleMicMode::micOff);
    EXPECT_FALSE(slot.lastCompletedDateKey);
    EXPECT_FALSE(slot.id.isNull());
  }
  // Titles number the periods from 1 in list order.
  EXPECT_EQ(titles, (QStringList{u"1교시"_s, u"2교시"_s, u"3교시"_s}));
  EXPECT_NE(list[0].id, list[1].id);
  // A second call gives its first slot a different id, so ids do not follow from position alone.
  EXPECT_NE(list[0].id, ClassTimetable::generate({9, 0, 50, 10, 1, true})[0].id);
}

// The proposal starts ten minutes after the end of the last slot in list order, runs fifty minutes
// and takes the list size plus one as its number. An empty list starts it at 09:10. The start is
// capped at 23:00: an end at 23:30 would give 23:40, yet the row expects 23:00 → 23:50.
TEST(ClassTimetable, emptySlotFollowsTheLastSlotInListOrder) {
  struct Row {
    const char* what;
    std::vector<ScheduleSlot> list;
    QString title;
    QString range;
  };
  const Row rows[] = {
      {"an empty list starts after nine", {}, u"1교시"_s, u"09:10 → 10:00"_s},
      {"ten minutes after the last end", {slotEndingAt(10, 50), slotEndingAt(11, 50)}, u"3교시"_s,
       u"12:00 → 12:50"_s},
      {"the last in the list, not the latest", {slotEndingAt(15, 0), slotEndingAt(10, 0)}, u"3교시"_s,
       u"10:10 → 11:00"_s},
      {"never later than 23:00", {slotEndingAt(22, 50)}, u"2교시"_s, u"23:00 → 23:50"_s},
      {"never later than 23:00, also after a late end", {slotEndingAt(23, 30)}, u"2교시"_s, u"23:00 → 23:50"_s},
  };
  // Besides title and time, every proposal must start enabled, with the microphone off and no
  // completion date key.
  for (const Row& row : rows) {
    const ScheduleSlot slot = ClassTimetable::emptySlotAfter(row.list);
    EXPECT_EQ(slot.title, row.title) << row.what;
    EXPECT_EQ(slot.formattedTimeRange(), row.range) << row.what;
    EXPECT_TRUE(slot.isEnabled) << row.what;
    EXPECT_EQ(slot.micMode, ScheduleMicMode::micOff) << row.what;
    EXPECT_FALSE(slot.lastCompletedDateKey) << row.what;
  }
}
