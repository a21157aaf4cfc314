// What the timetable and the sound trigger share: loading their switches
// (they exclude each other), the sleep guard, the one way they ask the start
// path for a recording, and what the recording session tells them.
#include "model/automation/AutomationModel.h"

#include "core/MainQueue.h"
#include "core/SettingsStore.h"
#include "model/automation/SoundTrigger.h"
#include "model/services/SleepGuard.h"

#include <QTimer>

using namespace Qt::StringLiterals;

AutomationModel::AutomationModel(PowerManagement& power, Queries queries, QObject* parent)
    : QObject(parent), queries_(std::move(queries)), sleepGuard_(std::make_unique<SleepGuard>(power)) {
  loadStoredSettings();
  soundWatcherTimer_ = new QTimer(this);
  soundWatcherTimer_->setObjectName(u"soundWatcher"_s);
  soundWatcherTimer_->setInterval(static_cast<int>(SoundTrigger::tickSeconds * 1000));
  connect(soundWatcherTimer_, &QTimer::timeout, this, [this] {
    MainQueue::post(this, [this] { evaluateAISoundWatcherTick(); });
  });
  soundWatcherTimer_->start();
}

AutomationModel::~AutomationModel() = default;

void AutomationModel::loadStoredSettings() {
  auto& settings = SettingsStore::shared();
  const auto present = [&](const char* key) { return settings.contains(QString::fromLatin1(key)); };
  const auto real = [&](const char* key) { return settings.doubleValue(QString::fromLatin1(key)); };

  if (present("Brivora.aiSilenceTimeoutSeconds")) {
    const auto stored = settings.integerValue(u"Brivora.aiSilenceTimeoutSeconds"_s);
    if (stored >= 15 && stored <= INT32_MAX) setAiSilenceTimeoutSeconds(static_cast<int>(stored));
  }
  if (present("Brivora.aiTriggerHoldSeconds")) {
    const double stored = real("Brivora.aiTriggerHoldSeconds");
    if (stored >= 0.3) setAiTriggerHoldSeconds(stored);
  }
  if (present("Brivora.aiSoundThreshold")) {
    const double stored = real("Brivora.aiSoundThreshold");
    if (stored >= 0.01 && stored <= 0.25) setAiSoundThreshold(stored);
  }
}

void AutomationModel::restoreStoredState() {
  restoreScheduleSlots();
  restoreArmedSwitches();
}

void AutomationModel::restoreArmedSwitches() {
  auto& settings = SettingsStore::shared();
  setIsScheduleArmed(settings.boolValue(u"Brivora.isScheduleArmed"_s));
  // With both stored on, the schedule wins for this run and the trigger's
  // stored flag is left as it is.
  if (!isScheduleArmed_ && settings.boolValue(u"Brivora.isAISoundAutoArmed"_s)) setIsAISoundAutoArmed(true);
}

void AutomationModel::updateSleepGuardState() {
  const bool shouldPreventSleep = queries_.recordingState() != RecordingState::idle || queries_.isLiveStreaming() ||
                                  isScheduleArmed_ || isAISoundAutoArmed_;
  sleepGuard_->update(shouldPreventSleep, SleepGuard::defaultReason());
}

void AutomationModel::releaseSleepGuard() { sleepGuard_->releaseAssertions(); }

void AutomationModel::requestStart(const std::optional<ScheduleSlot>& scheduledSlot, bool isAITriggered) {
  // One guard with every other start: the start path sees the state idle
  // until its checks are through, and a tick in between must not ask again.
  if (queries_.recordingState() != RecordingState::idle || queries_.isStartInFlight()) return;
  const QString attempt =
      scheduledSlot ? scheduledSlot->id.toString() + u' ' + todayDateKey(currentTime()) : u"sound"_s;
  const AutomaticStartRetry& retry = isAITriggered ? soundStartRetry_ : scheduleStartRetry_;
  emit startRequested({scheduledSlot, isAITriggered, retry.hasTold(attempt), attempt});
}

void AutomationModel::startAnswered(const AutomaticStart& start) {
  AutomaticStartRetry& retry = start.isAITriggered ? soundStartRetry_ : scheduleStartRetry_;
  if (queries_.recordingState() == RecordingState::idle) {
    retry.failed(start.attempt, currentTime());
  } else {
    retry.clear();
  }
}

void AutomationModel::beginSession(const std::optional<ScheduleSlot>& scheduledSlot, bool isAITriggered) {
  setActiveScheduledSlotID(scheduledSlot ? std::optional<QUuid>(scheduledSlot->id) : std::nullopt);
  setIsCurrentRecordingAITriggered(isAITriggered);
  restartSilenceCount();
  updateSleepGuardState();
}

void AutomationModel::restartSilenceCount() {
  aiSilentAccumulated_ = 0;
  setAiSilentSeconds(0);
}

void AutomationModel::sessionEnded() {
  setActiveScheduledSlotID(std::nullopt);
  setIsCurrentRecordingAITriggered(false);
  restartSilenceCount();
  aiActiveSoundAccumulated_ = 0;
}
