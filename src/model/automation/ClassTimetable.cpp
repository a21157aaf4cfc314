/*
 * Builds timetables as lists of ScheduleSlot. generate walks a running start minute through the
 * day, placing each period, moving it past lunch and stopping near midnight, while emptySlotAfter
 * places one slot after the list's last entry. Both build their slots through period, which splits
 * minutes of the day into hour and minute.
 */
#include "model/automation/ClassTimetable.h"

#include "core/Localization.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ClassTimetable {

namespace {

// Turns minute-of-day values into a slot, so 545 becomes 9:05. Each slot is enabled, records
// without the microphone and is titled by its number.
ScheduleSlot period(int number, int start, int end) {
  ScheduleSlot slot;
  slot.title = periodTitle(number);
  slot.startHour = start / 60;
  slot.startMinute = start % 60;
  slot.endHour = end / 60;
  slot.endMinute = end % 60;
  slot.isEnabled = true;
  slot.micMode = ScheduleMicMode::micOff;
  return slot;
}

}  // namespace

QString periodTitle(int number) { return QString::number(number) + QStringLiteral("교시"); }

std::vector<ScheduleSlot> generate(const AutoFillSettings& settings) {
  std::vector<ScheduleSlot> list;
  int start = settings.startHour * 60 + settings.startMinute;
  const int count = std::max(1, settings.slotCount);
  for (int number = 1; number <= count; ++number) {
    // A period that overlaps 12:00 to 13:00 is moved to 13:00. With 11:30 and 50 minutes, 690 <
    // 780 and 740 > 720, so the period starts at 780.
    if (settings.skipLunch && start < lunchEnd && start + settings.classMinutes > lunchStart) start = lunchEnd;
    int end = start + settings.classMinutes;
    if (start > lastStart || (end < lastEnd && start >= end)) break;
    // Ends are capped at 23:59, so the last period of a late day can be shorter than classMinutes.
    end = std::min(end, lastEnd);
    list.push_back(period(number, start, end));
    start = end + settings.breakMinutes;
  }
  return list;
}

ScheduleSlot emptySlotAfter(const std::vector<ScheduleSlot>& list) {
  // With an empty list the slot starts at 9:10 (540 + 10). Otherwise it starts 10 minutes after
  // the last slot's end, but never later than 23:00.
  const int anchor = list.empty() ? emptySlotAnchor : list.back().endTotalMinutes();
  const int start = std::min(anchor + emptySlotGap, emptySlotLatestStart);
  return period(static_cast<int>(list.size()) + 1, start, start + emptySlotLength);
}

QString filledNotice(int count) {
  const QString number = QString::number(count);
  return ::tr(number + u"개 교시 시간표가 자동으로 채워졌습니다!"_s,
              u"Timetable filled in with "_s + number + (count == 1 ? u" period!"_s : u" periods!"_s));
}

}  // namespace ClassTimetable
