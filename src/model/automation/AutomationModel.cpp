// What the timetable and the sound trigger share: loading their switches
// (they exclude each other), the sleep guard, the one way they ask the start
// path for a recording, and what the recording session tells them.
#include "model/automation/AutomationModel.h"

#include "core/MainQueue.h"
#include "model/automation/SoundTrigger.h"
#include "model/services/SleepGuard.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
namespace Stored = AutomationSettings;
}  // namespace

AutomationModel::AutomationModel(PowerManagement& power, SettingsStore& settings, Queries queries, QObject* parent)
    : QObject(parent),
      settings_(settings),
      queries_(std::move(queries)),
      sleepGuard_(std::make_unique<SleepGuard>(power)) {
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

// Only what is stored and taken is written back, through its setter.
void AutomationModel::loadStoredSettings() {
  if (auto stored = Stored::aiSilenceTimeoutSeconds.load(settings_)) setAiSilenceTimeoutSeconds(*stored);
  if (auto stored = Stored::aiTriggerHoldSeconds.load(settings_)) setAiTriggerHoldSeconds(*stored);
  if (auto stored = Stored::aiSoundThreshold.load(settings_)) setAiSoundThreshold(*stored);
}

void AutomationModel::restoreStoredState() {
  restoreScheduleSlots();
  restoreArmedSwitches();
}

void AutomationModel::restoreArmedSwitches() {
  setIsScheduleArmed(Stored::isScheduleArmed.loadOrFallback(settings_));
  // With both stored on, the schedule wins for this run and the trigger's
  // stored flag is left as it is.
  if (!isScheduleArmed_ && Stored::isAISoundAutoArmed.loadOrFallback(settings_)) setIsAISoundAutoArmed(true);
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
