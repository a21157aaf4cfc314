// Editing the timetable: the one-click school day, adding, removing and
// clearing today's done marks. Every edit is saved at once.
#include "model/AppViewModel.h"

#include "model/automation/ClassTimetable.h"

using namespace Qt::StringLiterals;

// Replaces the whole timetable with what ClassTimetable::generate makes of the six autoFill
// fields.
void AppViewModel::applyAutoFillClassSchedule(bool saveImmediately) {
  const ClassTimetable::AutoFillSettings fill{autoFillStartHour_,    autoFillStartMinute_, autoFillClassMinutes_,
                                              autoFillBreakMinutes_, autoFillSlotCount_,   autoFillSkipLunch_};
  setScheduleSlots(ClassTimetable::generate(fill));
  // Without saveImmediately the slots are only set: the keep flag stays, nothing is saved here and
  // no toast shows.
  if (!saveImmediately) return;
  // Each edit here clears the flag before saving, so a stored timetable that could not be read is
  // no longer kept once the user changes it.
  keepsUnreadableStoredTimetable_ = false;
  saveSchedules(std::nullopt);
  const QString count = QString::number(scheduleSlots_.size());
  // One slot gives "1 period!", any other count the plural, e.g. "6 periods!".
  const QString periods = scheduleSlots_.size() == 1 ? u" period!"_s : u" periods!"_s;
  showToast(::tr(count + u"개 교시 시간표가 자동으로 채워졌습니다!"_s, u"Timetable filled in with "_s + count + periods));
}

void AppViewModel::addEmptyScheduleSlot() {
  auto list = scheduleSlots_;
  list.push_back(ClassTimetable::emptySlotAfter(list));
  setScheduleSlots(list);
  keepsUnreadableStoredTimetable_ = false;
  saveSchedules(std::nullopt);
}

void AppViewModel::removeScheduleSlot(const QUuid& id) {
  auto list = scheduleSlots_;
  // An unknown id removes nothing, yet the list is still set and saved.
  std::erase_if(list, [&](const ScheduleSlot& slot) { return slot.id == id; });
  setScheduleSlots(list);
  keepsUnreadableStoredTimetable_ = false;
  saveSchedules(std::nullopt);
}

void AppViewModel::resetTodayCompletedFlags() {
  auto list = scheduleSlots_;
  // Only the done marks are reset, for every slot.
  for (ScheduleSlot& slot : list) slot.lastCompletedDateKey.reset();
  setScheduleSlots(list);
  keepsUnreadableStoredTimetable_ = false;
  saveSchedules(std::nullopt);
  showToast(::tr(u"오늘 완료 기록이 초기화되었습니다."_s, u"Today's completed marks were cleared."_s));
}
