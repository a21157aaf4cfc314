// The daily timetable: loading and saving it, its master switch and the
// evaluation that starts and stops scheduled recordings once a second.
#include "model/automation/AutomationModel.h"

#include "core/Localization.h"
#include "model/automation/ClassTimetable.h"
#include "model/automation/ScheduleEvaluation.h"

#include <algorithm>

namespace {
namespace Stored = AutomationSettings;
}  // namespace

// Three outcomes: a stored value that fails to decode is kept aside while a default timetable is
// used; nothing stored, or an empty list, gets the default saved; otherwise the decoded slots are
// taken.
void AutomationModel::restoreScheduleSlots() {
  // Checked apart from load, since an empty result from load alone cannot tell a missing key from
  // one that failed to decode.
  const bool stored = settings_.contains(Stored::scheduleSlots.key());
  const auto decoded = Stored::scheduleSlots.load(settings_);
  if (stored && !decoded) {
    // While this is set, saveSchedules writes nothing, so the unreadable value stays in the
    // settings until an edit clears the flag.
    keepsUnreadableStoredTimetable_ = true;
    applyAutoFillClassSchedule(false);
    tell(::tr(QStringLiteral("저장된 예약 시간표를 읽을 수 없어 기본 시간표를 사용합니다. 시간표를 고치기 전까지 "
                             "저장된 시간표는 그대로 둡니다."),
              QStringLiteral("The saved timetable could not be read; using the default timetable. The saved one "
                             "is kept until you change the timetable.")),
         4.5);
    return;
  }
  if (!decoded || decoded->empty()) {
    // The first timetable is offered, not switched on: it arms nothing.
    applyAutoFillClassSchedule(false);
    saveSchedules(std::nullopt);
    tell(ClassTimetable::filledNotice(static_cast<int>(scheduleSlots_.size())));
    return;
  }
  // Assigned directly, not through setScheduleSlots, so restoring emits no change, saves nothing
  // and arms nothing.
  scheduleSlots_ = *decoded;
}

// The enabled IDs are taken before the new list replaces the old, so saveSchedules can find slots
// this edit switched on: before {A}, after A and B enabled, B is new and arms the schedule.
void AutomationModel::setScheduleSlots(const std::vector<ScheduleSlot>& value) {
  const std::set<QUuid> enabledBefore = ScheduleEvaluation::enabledSlotIDs(scheduleSlots_);
  publish(this, scheduleSlots_, value, &AutomationModel::scheduleSlotsChanged);
  saveSchedules(enabledBefore);
}

void AutomationModel::setIsScheduleArmed(bool value) {
  publishStored(this, isScheduleArmed_, value, &AutomationModel::isScheduleArmedChanged, Stored::isScheduleArmed,
                settings_);
  // The two automations exclude each other: arming the schedule disarms the sound trigger.
  if (value && isAISoundAutoArmed_) setIsAISoundAutoArmed(false);
  // Switched on anew, a due slot is tried at once and a failure told again.
  scheduleStartRetry_.clear();
  updateSleepGuardState();
  // Evaluated at once, so a due slot is asked for without waiting for a tick; switched off, the
  // status line is cleared.
  evaluateSchedulesTick(currentTime());
}

QString AutomationModel::todayDateKey(const QDateTime& date) { return ScheduleEvaluation::dateKey(date); }

QString AutomationModel::currentDateKey() const { return todayDateKey(currentTime()); }

// Without a previous set (restore, a done mark) the call only stores and evaluates: it never arms
// the schedule and leaves the keep flag as it is.
void AutomationModel::saveSchedules(const std::optional<std::set<QUuid>>& previousEnabledIDs) {
  if (previousEnabledIDs) {
    // Only an edit passes the previous set.
    keepsUnreadableStoredTimetable_ = false;
    const bool slotNewlyEnabled = std::ranges::any_of(scheduleSlots_, [&](const ScheduleSlot& slot) {
      return slot.isEnabled && !previousEnabledIDs->contains(slot.id);
    });
    // setIsScheduleArmed evaluates the timetable itself; the evaluation below then runs again.
    if (slotNewlyEnabled && !isScheduleArmed_) {
      setIsScheduleArmed(true);
      tell(::tr(QStringLiteral("⏰ 예약 작동이 자동으로 켜졌습니다! (대기 중 모니터 꺼짐·잠금 자동 방지)"),
                QStringLiteral("⏰ Auto-Schedule enabled! (Sleep & Lock Screen prevented while waiting)")));
    }
  }
  if (!keepsUnreadableStoredTimetable_) Stored::scheduleSlots.save(settings_, scheduleSlots_);
  evaluateSchedulesTick(currentTime());
}

void AutomationModel::evaluateSchedulesTick(const QDateTime& now) {
  using namespace ScheduleEvaluation;
  if (!isScheduleArmed_) {
    setNextScheduleStatusText(std::nullopt);
    return;
  }
  const Moment moment = momentOf(now);
  const RecordingState state = queries_.recordingState();
  const bool sessionRuns = state == RecordingState::recording || state == RecordingState::paused;
  // Stopping comes before starting: a running session of the active slot that shouldStopActive
  // ends is asked to stop with markScheduleCompleted true, and the status line waits for the next
  // tick.
  if (activeScheduledSlotID_ && sessionRuns && shouldStopActive(scheduleSlots_, *activeScheduledSlotID_, moment)) {
    emit stopRequested(true);
    return;
  }
  // A due slot is sought only when idle; while its retry wait runs, the tick returns without
  // refreshing the status line.
  if (state == RecordingState::idle) {
    if (auto due = dueSlot(scheduleSlots_, moment)) {
      // After a failed start the slot waits before it is tried again.
      if (scheduleStartRetry_.mayStart(now)) requestStart(due, false);
      return;
    }
  }
  setNextScheduleStatusText(statusLine(nextSlot(scheduleSlots_, moment), moment, activeScheduledSlotID_.has_value()));
}

void AutomationModel::updateClockDisplay(const QDateTime& now) {
  setCurrentClockText(ScheduleEvaluation::clockText(now));
}

// Works on a copy and publishes only when the slot is found; the save afterwards passes no
// previous set, so it arms nothing.
void AutomationModel::markSlotCompletedToday(const QUuid& slotID) {
  auto timetable = scheduleSlots_;
  const auto slot =
      std::find_if(timetable.begin(), timetable.end(), [&](const ScheduleSlot& each) { return each.id == slotID; });
  // A slot deleted during its recording has nothing left to mark.
  if (slot != timetable.end()) {
    slot->lastCompletedDateKey = todayDateKey(currentTime());
    publish(this, scheduleSlots_, timetable, &AutomationModel::scheduleSlotsChanged);
  }
  saveSchedules(std::nullopt);
}
