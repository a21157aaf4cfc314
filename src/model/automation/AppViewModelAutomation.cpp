// What the timetable and the sound trigger share: loading their switches
// (they exclude each other), the sleep guard and the one way they ask the
// start path for a recording.
#include "model/AppViewModel.h"

#include "core/MainQueue.h"
#include "core/SettingsStore.h"
#include "model/live/LiveModel.h"
#include "model/services/SleepGuard.h"

#include <QPointer>

void AppViewModel::restoreArmedAutomation() {
  auto& settings = SettingsStore::shared();
  setIsScheduleArmed(settings.boolValue(QStringLiteral("Brivora.isScheduleArmed")));
  // With both stored on, the schedule wins for this run and the trigger's
  // stored flag is left as it is.
  if (!isScheduleArmed_ && settings.boolValue(QStringLiteral("Brivora.isAISoundAutoArmed"))) {
    setIsAISoundAutoArmed(true);
  }
}

void AppViewModel::updateSleepGuardState() {
  const bool shouldPreventSleep = recordingState_ != RecordingState::idle || live_->isLiveStreaming() || isScheduleArmed_ ||
                                  isAISoundAutoArmed_;
  sleepGuard_->update(shouldPreventSleep, SleepGuard::defaultReason());
}

void AppViewModel::requestAutomationStart(const std::optional<ScheduleSlot>& scheduledSlot, bool isAITriggered) {
  // One guard with every other start: the start path sees the state idle
  // until its checks are through, and a tick in between must not ask again.
  if (recordingState_ != RecordingState::idle || isStartInFlight_) return;
  isStartInFlight_ = true;
  const QString attempt = scheduledSlot ? scheduledSlot->id.toString() + u' ' + todayDateKey(currentTime())
                                        : QStringLiteral("sound");
  const AutomaticStartRetry& retry = isAITriggered ? soundStartRetry_ : scheduleStartRetry_;
  SessionStart start{scheduledSlot, isAITriggered, {}, retry.hasTold(attempt)};
  start.done = [model = QPointer<AppViewModel>(this), isAITriggered, attempt] {
    if (model) model->noteAutomationStartResult(isAITriggered, attempt);
  };
  // Runs after the tick that asked has returned.
  MainQueue::post(this, [this, start] { runStartFlow(start); });
}

void AppViewModel::noteAutomationStartResult(bool isAITriggered, const QString& attempt) {
  AutomaticStartRetry& retry = isAITriggered ? soundStartRetry_ : scheduleStartRetry_;
  if (recordingState_ == RecordingState::idle) {
    retry.failed(attempt, currentTime());
  } else {
    retry.clear();
  }
}
