// What the timetable and the sound trigger share: loading their switches
// (they exclude each other), the sleep guard and the one way they ask the
// start path for a recording.
#include "model/AppViewModel.h"

#include "core/MainQueue.h"
#include "core/SettingsStore.h"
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
  const bool shouldPreventSleep = recordingState_ != RecordingState::idle || isLiveStreaming_ || isScheduleArmed_ ||
                                  isAISoundAutoArmed_;
  sleepGuard_->update(shouldPreventSleep, SleepGuard::defaultReason());
}

void AppViewModel::requestAutomationStart(const std::optional<ScheduleSlot>& scheduledSlot, bool isAITriggered) {
  // The start path sees the state idle until its permission checks are
  // done, so every tick in between would otherwise ask again.
  if (automationStartPending_) return;
  automationStartPending_ = true;
  MainQueue::post(this, [this, scheduledSlot, isAITriggered] {
    startRecordingFlow(scheduledSlot, isAITriggered, [model = QPointer<AppViewModel>(this)] {
      if (model) model->automationStartPending_ = false;
    });
  });
}
