/*
 * Checks a timetable slot: the minute counts and text derived from its start and end, its default
 * fields, whether it was completed on a given day, and the strict JSON form of a slot list.
 * Decoding accepts ids in either case, ignores unknown keys and reads a null completion key as
 * absent. It rejects the whole list if any element has a wrong type, a missing field or an unknown
 * mic mode. Encoding writes upper-case ids and leaves out an absent completion key.
 */
#include "core/ScheduleSlot.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds a slot with a fixed title and the given times, leaving every other field at its default.
ScheduleSlot slot(int sh, int sm, int eh, int em) {
  ScheduleSlot s;
  s.title = u"1교시"_s;
  s.startHour = sh;
  s.startMinute = sm;
  s.endHour = eh;
  s.endMinute = em;
  return s;
}

// Three stored slots that must all decode despite a lower-case id, an empty title, a disabled
// slot, an unknown extra key and an explicit null completion key.
const QByteArray storedTimetable = R"json([
  {"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","title":"1교시","startHour":9,"startMinute":0,
   "endHour":9,"endMinute":50,"isEnabled":true,"micMode":"마이크 끔 (수업 소리만)"},
  {"id":"7c9e6679-7425-40de-944b-e07fc1f90ae7","title":"","startHour":10,"startMinute":5,
   "endHour":10,"endMinute":55,"isEnabled":false,"micMode":"현재 설정 따름",
   "lastCompletedDateKey":"2026-12-13","unknownKey":[1,2]},
  {"id":"A1B2C3D4-0000-1111-2222-333344445555","title":"x","startHour":13,"startMinute":0,
   "endHour":14,"endMinute":0,"isEnabled":true,"micMode":"마이크 켬 (내 음성 포함)",
   "lastCompletedDateKey":null}
])json";

}  // namespace

TEST(ScheduleSlot, derivedValues) {
  const ScheduleSlot s = slot(9, 0, 9, 50);
  // Total minutes are hour × 60 + minute, so 09:50 is 590.
  EXPECT_EQ(s.startTotalMinutes(), 540);
  EXPECT_EQ(s.endTotalMinutes(), 590);
  EXPECT_TRUE(s.isValidRange());
  EXPECT_EQ(s.formattedTimeRange(), u"09:00 → 09:50"_s);
  EXPECT_EQ(s.safeFilenameTimeTag(), u"0900-0950"_s);
  // The end must fall later than the start on the same day, so a range over midnight or of zero
  // length is invalid.
  EXPECT_FALSE(slot(23, 30, 0, 30).isValidRange());
  EXPECT_FALSE(slot(10, 0, 10, 0).isValidRange());
}

TEST(ScheduleSlot, memberwiseDefaults) {
  const ScheduleSlot s = slot(9, 0, 9, 50);
  EXPECT_TRUE(s.isEnabled);
  EXPECT_EQ(s.micMode, ScheduleMicMode::micOff);
  EXPECT_FALSE(s.lastCompletedDateKey);
  EXPECT_FALSE(s.id.isNull());
  // Each new slot gets its own id.
  EXPECT_NE(s.id, slot(9, 0, 9, 50).id);
}

TEST(ScheduleSlot, completedTodayOnlyWithTodaysKey) {
  ScheduleSlot s = slot(9, 0, 9, 50);
  EXPECT_FALSE(s.isCompletedToday(u"2026-12-14"_s));
  s.lastCompletedDateKey = u"2026-12-13"_s;
  EXPECT_FALSE(s.isCompletedToday(u"2026-12-14"_s));
  s.lastCompletedDateKey = u"2026-12-14"_s;
  EXPECT_TRUE(s.isCompletedToday(u"2026-12-14"_s));
}

TEST(ScheduleSlot, decodesAStoredTimetable) {
  const auto list = decodeScheduleSlots(storedTimetable);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 3u);
  const ScheduleSlot& first = (*list)[0];
  EXPECT_EQ(first.id, QUuid::fromString(u"0f8fad5b-d9cb-469f-a165-70867728950e"_s));
  EXPECT_EQ(first.title, u"1교시"_s);
  EXPECT_EQ(first.formattedTimeRange(), u"09:00 → 09:50"_s);
  EXPECT_EQ(first.micMode, ScheduleMicMode::micOff);
  EXPECT_FALSE(first.lastCompletedDateKey);
  EXPECT_FALSE((*list)[1].isEnabled);
  EXPECT_EQ((*list)[1].micMode, ScheduleMicMode::followCurrent);
  EXPECT_EQ((*list)[1].lastCompletedDateKey, u"2026-12-13"_s);
  EXPECT_FALSE((*list)[2].lastCompletedDateKey);
}

TEST(ScheduleSlot, encodesWithUpperCaseIdAndNoAbsentCompletionKey) {
  ScheduleSlot s = slot(9, 0, 9, 50);
  s.id = QUuid::fromString(u"7c9e6679-7425-40de-944b-e07fc1f90ae7"_s);
  const QJsonObject object = s.toJson();
  EXPECT_EQ(object.value(u"id"_s).toString(), u"7C9E6679-7425-40DE-944B-E07FC1F90AE7"_s);
  EXPECT_FALSE(object.contains(u"lastCompletedDateKey"_s));
  EXPECT_EQ(object.value(u"micMode"_s).toString(), u"마이크 끔 (수업 소리만)"_s);
  // Eight keys remain because the absent completion key is left out.
  EXPECT_EQ(object.keys().size(), 8);
  EXPECT_TRUE(object.value(u"startHour"_s).isDouble());

  s.lastCompletedDateKey = u"2026-12-14"_s;
  const auto decoded = decodeScheduleSlots(encodeScheduleSlots({s, slot(1, 2, 3, 4)}));
  ASSERT_TRUE(decoded);
  EXPECT_EQ((*decoded)[0], s);
  EXPECT_EQ(decoded->size(), 2u);
}

// One bad element fails the whole stored list.
TEST(ScheduleSlot, strictDecodingFailsTheWholeList) {
  const QJsonObject good = QJsonDocument::fromJson(storedTimetable).array().first().toObject();
  const auto withChange = [&](const QString& key, const QJsonValue& value) {
    QJsonObject bad = good;
    if (value.isUndefined()) {
      bad.remove(key);
    } else {
      bad.insert(key, value);
    }
    // Putting the valid element first shows that the decoder does not keep elements it read before
    // the bad one.
    return QJsonDocument(QJsonArray{good, bad}).toJson();
  };
  // Among these, an id must be a bare UUID, so the braced form is rejected, and hours must be
  // whole numbers, not strings.
  const std::pair<QString, QJsonValue> badFields[] = {
      {u"micMode"_s, u"Mic Off (System Only)"_s},
      {u"micMode"_s, QJsonValue::Undefined},
      {u"id"_s, u"not-a-uuid"_s},
      {u"id"_s, u"{0F8FAD5B-D9CB-469F-A165-70867728950E}"_s},
      {u"title"_s, QJsonValue::Null},
      {u"title"_s, 5},
      {u"startHour"_s, u"9"_s},
      {u"startHour"_s, 9.5},
      {u"endMinute"_s, QJsonValue::Undefined},
      {u"isEnabled"_s, 1},
      {u"lastCompletedDateKey"_s, 20261214},
  };
  for (const auto& [key, value] : badFields) {
    EXPECT_FALSE(decodeScheduleSlots(withChange(key, value))) << key.toStdString();
  }
  EXPECT_FALSE(decodeScheduleSlots("{}"));
  EXPECT_FALSE(decodeScheduleSlots("[1]"));
  EXPECT_FALSE(decodeScheduleSlots("not json"));
  // An empty array is a valid, empty list, unlike an object, a non-object element or text that is
  // not JSON.
  const auto empty = decodeScheduleSlots("[]");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}
