/*
 * Reads the timetable at one local instant. momentOf reduces the instant to a minute and a second
 * of the day plus its date key, and dueSlot, nextSlot and shouldStopActive compare these against
 * each slot's start and end minutes. isPending is the shared filter: it keeps only enabled slots
 * with a valid range that are not marked done for the given key. statusLine then turns the next
 * slot and the time left into the displayed text.
 */
#include "model/automation/ScheduleEvaluation.h"

#include "core/Localization.h"

#include <algorithm>

namespace ScheduleEvaluation {

namespace {

const ScheduleSlot* findSlot(const std::vector<ScheduleSlot>& list, const QUuid& id) {
  const auto found = std::find_if(list.begin(), list.end(), [&](const ScheduleSlot& slot) { return slot.id == id; });
  return found == list.end() ? nullptr : &*found;
}

QString twoDigits(int value) { return QString::asprintf("%02d", value); }

}  // namespace

// Minute and second come from the same QTime, so they always agree: 10:05:30 gives 605 and 36330.
Moment momentOf(const QDateTime& instant) {
  const QTime time = instant.toLocalTime().time();
  return {time.hour() * 60 + time.minute(), time.hour() * 3600 + time.minute() * 60 + time.second(),
          dateKey(instant)};
}

QString dateKey(const QDateTime& instant) {
  return instant.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString clockText(const QDateTime& instant) {
  return instant.toLocalTime().time().toString(QStringLiteral("HH:mm:ss"));
}

std::set<QUuid> enabledSlotIDs(const std::vector<ScheduleSlot>& list) {
  std::set<QUuid> ids;
  for (const ScheduleSlot& slot : list) {
    if (slot.isEnabled) ids.insert(slot.id);
  }
  return ids;
}

// The date key passed in decides which completion mark counts as today's.
bool isPending(const ScheduleSlot& slot, const QString& todayKey) {
  return slot.isEnabled && slot.isValidRange() && !slot.isCompletedToday(todayKey);
}

// The window is half-open: a slot from 9:00 to 9:50 is due from minute 540 through 589, but not at
// 590. The result is a copy, so later edits to the list do not change it.
std::optional<ScheduleSlot> dueSlot(const std::vector<ScheduleSlot>& list, const Moment& now) {
  for (const ScheduleSlot& slot : list) {
    if (isPending(slot, now.dateKey) && slot.startTotalMinutes() <= now.minuteOfDay &&
        now.minuteOfDay < slot.endTotalMinutes()) {
      return slot;
    }
  }
  return std::nullopt;
}

std::optional<ScheduleSlot> nextSlot(const std::vector<ScheduleSlot>& list, const Moment& now) {
  const ScheduleSlot* next = nullptr;
  for (const ScheduleSlot& slot : list) {
    // Starts are compared in seconds, so a slot at 9:00 stops being next at exactly 9:00:00. That
    // is the same second at which dueSlot begins to return it.
    if (!isPending(slot, now.dateKey) || now.secondOfDay >= slot.startTotalMinutes() * 60) continue;
    // The strict less-than keeps the earlier slot in list order when two starts are equal.
    if (!next || slot.startTotalMinutes() < next->startTotalMinutes()) next = &slot;
  }
  return next ? std::optional(*next) : std::nullopt;
}

bool shouldStopActive(const std::vector<ScheduleSlot>& list, const QUuid& activeID, const Moment& now) {
  const ScheduleSlot* slot = findSlot(list, activeID);
  if (!slot) return false;
  // The end is compared in seconds, so a slot ending at 9:50 stops at 9:50:00. Completion marks
  // are not checked here.
  return !slot->isEnabled || now.secondOfDay >= slot->endTotalMinutes() * 60;
}

QString statusLine(const std::optional<ScheduleSlot>& next, const Moment& now, bool hasActiveSlot) {
  if (!next) {
    if (hasActiveSlot) return ::tr(QStringLiteral("예약 녹화 진행 중"), QStringLiteral("Scheduled recording active"));
    return ::tr(QStringLiteral("오늘 예정된 예약 녹화가 모두 완료되었습니다"),
                QStringLiteral("All scheduled sessions for today are complete"));
  }
  // The time left is clamped at zero, so a start that has already passed shows no negative count.
  const int secondsLeft = std::max(0, next->startTotalMinutes() * 60 - now.secondOfDay);
  const QString head = next->title + QStringLiteral(" (") + twoDigits(next->startHour) + u':' +
                       twoDigits(next->startMinute) + QStringLiteral(") · ");
  // An hour or more is shown as hours and minutes, so 5400 s gives 1 and 30. Below an hour it is
  // shown as minutes and seconds, so 125 s gives 02 and 05.
  if (secondsLeft >= 3600) {
    const QString hours = QString::number(secondsLeft / 3600);
    const QString minutes = twoDigits(secondsLeft % 3600 / 60);
    return ::tr(QStringLiteral("다음: ") + head + hours + QStringLiteral("시간 ") + minutes + QStringLiteral("분 전"),
                QStringLiteral("Next: ") + head + QStringLiteral("in ") + hours + QStringLiteral("h ") + minutes + u'm');
  }
  const QString minutes = twoDigits(secondsLeft / 60);
  const QString seconds = twoDigits(secondsLeft % 60);
  return ::tr(QStringLiteral("다음: ") + head + minutes + QStringLiteral("분 ") + seconds + QStringLiteral("초 전"),
              QStringLiteral("Next: ") + head + QStringLiteral("in ") + minutes + QStringLiteral("m ") + seconds + u's');
}

}  // namespace ScheduleEvaluation

