// Editing the timetable: the one-click school day, adding, removing and
// clearing today's done marks. Every edit is saved at once.
#include "model/automation/AutomationModel.h"

#include "core/Localization.h"
#include "model/automation/ClassTimetable.h"
#include "model/automation/ScheduleEvaluation.h"

using namespace Qt::StringLiterals;

void AutomationModel::applyAutoFillClassSchedule(bool saveImmediately) {
  const ClassTimetable::AutoFillSettings fill{autoFillStartHour_,    autoFillStartMinute_, autoFillClassMinutes_,
                                              autoFillBreakMinutes_, autoFillSlotCount_,   autoFillSkipLunch_};
  const std::set<QUuid> enabledBefore = ScheduleEvaluation::enabledSlotIDs(scheduleSlots_);
  publish(this, scheduleSlots_, ClassTimetable::generate(fill), &AutomationModel::scheduleSlotsChanged);
  if (!saveImmediately) return;
  tell(ClassTimetable::filledNotice(static_cast<int>(scheduleSlots_.size())));
  // Saved as an edit after the notice, so that the arming notice of the new
  // slots, when they arm the schedule, is the one left showing.
  saveSchedules(enabledBefore);
}

void AutomationModel::addEmptyScheduleSlot() {
  auto list = scheduleSlots_;
  list.push_back(ClassTimetable::emptySlotAfter(list));
  setScheduleSlots(list);
}

void AutomationModel::removeScheduleSlot(const QUuid& id) {
  auto list = scheduleSlots_;
  std::erase_if(list, [&](const ScheduleSlot& slot) { return slot.id == id; });
  setScheduleSlots(list);
}

void AutomationModel::resetTodayCompletedFlags() {
  auto list = scheduleSlots_;
  for (ScheduleSlot& slot : list) slot.lastCompletedDateKey.reset();
  setScheduleSlots(list);
  tell(::tr(u"오늘 완료 기록이 초기화되었습니다."_s, u"Today's completed marks were cleared."_s));
}
