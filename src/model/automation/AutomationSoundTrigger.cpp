// The sound-triggered auto-record: its settings, its switch and the watcher
// tick that starts a clip on lecture sound and saves it after silence.
#include "model/automation/AutomationModel.h"

#include "core/SettingsStore.h"
#include "model/automation/SoundTrigger.h"

#include <cmath>

namespace {
SettingsStore& settings() { return SettingsStore::shared(); }
}  // namespace

void AutomationModel::setAiSilenceTimeoutSeconds(int value) {
  publish(this, aiSilenceTimeoutSeconds_, value, &AutomationModel::aiSilenceTimeoutSecondsChanged);
  settings().setInteger(QStringLiteral("Brivora.aiSilenceTimeoutSeconds"), value);
}

void AutomationModel::setAiTriggerHoldSeconds(double value) {
  publish(this, aiTriggerHoldSeconds_, value, &AutomationModel::aiTriggerHoldSecondsChanged);
  settings().setDouble(QStringLiteral("Brivora.aiTriggerHoldSeconds"), value);
}

void AutomationModel::setAiSoundThreshold(double value) {
  publish(this, aiSoundThreshold_, value, &AutomationModel::aiSoundThresholdChanged);
  settings().setDouble(QStringLiteral("Brivora.aiSoundThreshold"), value);
}

void AutomationModel::setIsAISoundAutoArmed(bool value) {
  publish(this, isAISoundAutoArmed_, value, &AutomationModel::isAISoundAutoArmedChanged);
  settings().setBool(QStringLiteral("Brivora.isAISoundAutoArmed"), value);
  if (value) {
    if (isScheduleArmed_) setIsScheduleArmed(false);
    emit listeningNeeded();
  }
  aiActiveSoundAccumulated_ = 0;
  restartSilenceCount();
  soundStartRetry_.clear();
  updateSleepGuardState();
}

void AutomationModel::evaluateAISoundWatcherTick() {
  if (!isAISoundAutoArmed_) return;
  const double level = queries_.systemAudioLevel();
  const RecordingState state = queries_.recordingState();
  if (state == RecordingState::idle) {
    // Listening waits while a start is being answered, and for a while after
    // one of its own failed.
    if (queries_.isStartInFlight() || !soundStartRetry_.mayStart(currentTime())) return;
    aiActiveSoundAccumulated_ = SoundTrigger::nextSoundCredit(aiActiveSoundAccumulated_, level, aiSoundThreshold_);
    if (aiActiveSoundAccumulated_ < aiTriggerHoldSeconds_) return;
    aiActiveSoundAccumulated_ = 0;
    restartSilenceCount();
    requestStart(std::nullopt, true);
    return;
  }
  // A recording started by hand or by the timetable is never ended by silence.
  if (state != RecordingState::recording || !isCurrentRecordingAITriggered_) return;
  if (SoundTrigger::isSoundInClip(level, aiSoundThreshold_)) {
    if (aiSilentAccumulated_ > 0) restartSilenceCount();
    return;
  }
  aiSilentAccumulated_ += SoundTrigger::tickSeconds;
  const int wholeSeconds = static_cast<int>(std::floor(aiSilentAccumulated_));
  if (wholeSeconds != aiSilentSeconds_) setAiSilentSeconds(wholeSeconds);
  if (aiSilentAccumulated_ < aiSilenceTimeoutSeconds_) return;
  restartSilenceCount();
  tell(SoundTrigger::clipSavedNotice(aiSilenceTimeoutSeconds_), SoundTrigger::clipSavedNoticeSeconds);
  setAiClipSequenceNumber(aiClipSequenceNumber_ + 1);
  emit stopRequested(false);
}
