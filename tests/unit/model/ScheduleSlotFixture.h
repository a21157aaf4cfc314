#pragma once

#include "core/ScheduleSlot.h"

// A timetable slot with only its title and times set.
inline ScheduleSlot slot(const QString& title, int startHour, int startMinute, int endHour, int endMinute) {
  ScheduleSlot s;
  s.title = title;
  s.startHour = startHour;
  s.startMinute = startMinute;
  s.endHour = endHour;
  s.endMinute = endMinute;
  return s;
}
