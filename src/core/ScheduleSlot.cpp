/*
 * Converts schedule slots to and from JSON and labels their times and microphone modes. fromJson
 * reads every field with the strict readers and rejects the slot when any field is missing or
 * mistyped. decodeScheduleSlots rejects the whole list when any element fails, so a partly good
 * list is never returned. The mic mode is stored as its Korean raw text, which makes that text
 * part of the stored format.
 */
#include "core/ScheduleSlot.h"

#include "core/JsonDecoding.h"
#include "core/Localization.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

QString rawValue(ScheduleMicMode mode) {
  switch (mode) {
    case ScheduleMicMode::followCurrent: return u"현재 설정 따름"_s;
    case ScheduleMicMode::micOff: return u"마이크 끔 (수업 소리만)"_s;
    case ScheduleMicMode::micOn: return u"마이크 켬 (내 음성 포함)"_s;
  }
  return {};
}

QString localizedTitle(ScheduleMicMode mode) {
  switch (mode) {
    case ScheduleMicMode::followCurrent: return tr(rawValue(mode), u"Follow Current"_s);
    case ScheduleMicMode::micOff: return tr(rawValue(mode), u"Mic Off (System Only)"_s);
    case ScheduleMicMode::micOn: return tr(rawValue(mode), u"Mic On (Include Voice)"_s);
  }
  return {};
}

QString ScheduleSlot::formattedTimeRange() const {
  // Zero-padded to two digits; for example, 9:05 to 10:30 shows as "09:05 → 10:30". The values are
  // not range-checked here.
  return QString::asprintf("%02d:%02d → %02d:%02d", startHour, startMinute, endHour, endMinute);
}

QString ScheduleSlot::safeFilenameTimeTag() const {
  // The same fields without the colon or the arrow, for example "0905-1030", for use inside file
  // names.
  return QString::asprintf("%02d%02d-%02d%02d", startHour, startMinute, endHour, endMinute);
}

QJsonObject ScheduleSlot::toJson() const {
  QJsonObject object{
      {u"id"_s, JsonDecoding::uuidText(id)},
      {u"title"_s, title},
      {u"startHour"_s, startHour},
      {u"startMinute"_s, startMinute},
      {u"endHour"_s, endHour},
      {u"endMinute"_s, endMinute},
      {u"isEnabled"_s, isEnabled},
      {u"micMode"_s, rawValue(micMode)},
  };
  // The key is left out when there is no date; fromJson accepts it either missing or null.
  if (lastCompletedDateKey) object.insert(u"lastCompletedDateKey"_s, *lastCompletedDateKey);
  return object;
}

std::optional<ScheduleSlot> ScheduleSlot::fromJson(const QJsonObject& object) {
  using namespace JsonDecoding;
  const auto id = uuid(object, u"id");
  const auto title = string(object, u"title");
  const auto startHour = integer(object, u"startHour");
  const auto startMinute = integer(object, u"startMinute");
  const auto endHour = integer(object, u"endHour");
  const auto endMinute = integer(object, u"endMinute");
  const auto isEnabled = boolean(object, u"isEnabled");
  const auto micModeText = string(object, u"micMode");
  // Unknown mic text gives none and fails the slot in the same way as a missing field.
  const auto micMode = micModeText ? fromRawValue<ScheduleMicMode>(*micModeText) : std::nullopt;
  if (!id || !title || !startHour || !startMinute || !endHour || !endMinute || !isEnabled || !micMode) {
    return std::nullopt;
  }
  // An optional field: missing or null means none, while any other non-string type rejects the
  // slot.
  const QJsonValue completed = object.value(u"lastCompletedDateKey");
  std::optional<QString> lastCompleted;
  if (completed.isString()) {
    lastCompleted = completed.toString();
  } else if (!completed.isUndefined() && !completed.isNull()) {
    return std::nullopt;
  }
  // integer allows values up to about 9e15, so each one is checked to fit an int before the cast;
  // for example, 4294967296 rejects the slot. Only the int range is checked here.
  for (long long field : {*startHour, *startMinute, *endHour, *endMinute}) {
    if (field < INT_MIN || field > INT_MAX) return std::nullopt;
  }
  return ScheduleSlot{*id,
                      *title,
                      static_cast<int>(*startHour),
                      static_cast<int>(*startMinute),
                      static_cast<int>(*endHour),
                      static_cast<int>(*endMinute),
                      *isEnabled,
                      *micMode,
                      lastCompleted};
}

QByteArray encodeScheduleSlots(const std::vector<ScheduleSlot>& list) {
  QJsonArray array;
  for (const ScheduleSlot& slot : list) array.append(slot.toJson());
  return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Text that is not a JSON array, or any element that is not a valid slot object, gives none for
// the whole list; an empty array gives an empty list.
std::optional<std::vector<ScheduleSlot>> decodeScheduleSlots(const QByteArray& json) {
  const auto array = JsonDecoding::parseArray(json);
  if (!array) return std::nullopt;
  std::vector<ScheduleSlot> list;
  for (const QJsonValue& element : *array) {
    if (!element.isObject()) return std::nullopt;
    auto slot = ScheduleSlot::fromJson(element.toObject());
    if (!slot) return std::nullopt;
    list.push_back(std::move(*slot));
  }
  return list;
}
