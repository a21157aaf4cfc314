#pragma once

#include "core/StringEnum.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <array>
#include <optional>
#include <vector>

// What a scheduled recording does with the microphone; the raw values are the
// Korean titles, which the stored timetable holds.
enum class ScheduleMicMode { followCurrent, micOff, micOn };
constexpr std::array<ScheduleMicMode, 3> allCases(ScheduleMicMode) {
  using enum ScheduleMicMode;
  return {followCurrent, micOff, micOn};
}
QString rawValue(ScheduleMicMode mode);
QString localizedTitle(ScheduleMicMode mode);

// One daily recording slot; it lies within one day.
struct ScheduleSlot {
  QUuid id = QUuid::createUuid();
  QString title;
  int startHour = 0;
  int startMinute = 0;
  int endHour = 0;
  int endMinute = 0;
  bool isEnabled = true;
  ScheduleMicMode micMode = ScheduleMicMode::micOff;
  std::optional<QString> lastCompletedDateKey;  // "yyyy-MM-dd" of the last saved recording

  int startTotalMinutes() const { return startHour * 60 + startMinute; }
  int endTotalMinutes() const { return endHour * 60 + endMinute; }
  bool isValidRange() const { return startTotalMinutes() < endTotalMinutes(); }
  bool isCompletedToday(const QString& todayKey) const { return lastCompletedDateKey == todayKey; }
  QString formattedTimeRange() const;   // "09:00 → 09:50"
  QString safeFilenameTimeTag() const;  // "0900-0950"

  QJsonObject toJson() const;
  static std::optional<ScheduleSlot> fromJson(const QJsonObject& object);

  bool operator==(const ScheduleSlot&) const = default;
};

// The stored timetable: a JSON array in list order; one bad element fails it all.
QByteArray encodeScheduleSlots(const std::vector<ScheduleSlot>& list);
std::optional<std::vector<ScheduleSlot>> decodeScheduleSlots(const QByteArray& json);
