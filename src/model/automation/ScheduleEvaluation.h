#pragma once

#include "core/ScheduleSlot.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>
#include <set>
#include <vector>

// The daily timetable read at one instant: which slot is due, which comes
// next, when the running one must stop, and the status line. Times are taken
// in the local time zone; the day is named by its "yyyy-MM-dd" key.
namespace ScheduleEvaluation {

struct Moment {
  int minuteOfDay = 0;
  int secondOfDay = 0;
  QString dateKey;
};
Moment momentOf(const QDateTime& instant);

QString dateKey(const QDateTime& instant);
QString clockText(const QDateTime& instant);  // "HH:mm:ss"

// The ids of the slots that are switched on.
std::set<QUuid> enabledSlotIDs(const std::vector<ScheduleSlot>& list);

// A slot that may be started or named as next today.
bool isPending(const ScheduleSlot& slot, const QString& todayKey);

// The first pending slot in list order whose window holds the minute.
std::optional<ScheduleSlot> dueSlot(const std::vector<ScheduleSlot>& list, const Moment& now);

// The pending slot that starts soonest after this second; the first in list
// order among equal starts.
std::optional<ScheduleSlot> nextSlot(const std::vector<ScheduleSlot>& list, const Moment& now);

// Whether the recording started for `activeID` must stop now: its slot was
// switched off or its end has come. A deleted slot never stops it.
bool shouldStopActive(const std::vector<ScheduleSlot>& list, const QUuid& activeID, const Moment& now);

// The status line in the interface language: the next slot with the time
// left, else whether a scheduled recording still runs.
QString statusLine(const std::optional<ScheduleSlot>& next, const Moment& now, bool hasActiveSlot);

}  // namespace ScheduleEvaluation
