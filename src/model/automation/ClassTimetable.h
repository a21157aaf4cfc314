#pragma once

#include "core/ScheduleSlot.h"

#include <QString>

#include <vector>

// The one-click school day and the slot that "Add Slot" appends. Times are
// minutes of the day; no slot crosses midnight.
namespace ClassTimetable {

struct AutoFillSettings {
  int startHour = 9;
  int startMinute = 0;
  int classMinutes = 50;
  int breakMinutes = 10;
  int slotCount = 10;
  bool skipLunch = true;
};

inline constexpr int lunchStart = 720;  // a period ending after 12:00 ...
inline constexpr int lunchEnd = 780;    // ... moves to 13:00
inline constexpr int lastEnd = 1439;    // 23:59
inline constexpr int lastStart = 1434;  // 23:54
inline constexpr int emptySlotAnchor = 540;
inline constexpr int emptySlotGap = 10;
inline constexpr int emptySlotLatestStart = 1380;
inline constexpr int emptySlotLength = 50;

// "3교시" in both interface languages.
QString periodTitle(int number);

// Class periods from the settings, each new, enabled and recorded without
// the microphone. Fewer than asked when the day runs out.
std::vector<ScheduleSlot> generate(const AutoFillSettings& settings);

// The slot that follows the last one in list order (not the latest one).
ScheduleSlot emptySlotAfter(const std::vector<ScheduleSlot>& list);

// What the user is told after a timetable of `count` periods was made.
QString filledNotice(int count);

}  // namespace ClassTimetable
