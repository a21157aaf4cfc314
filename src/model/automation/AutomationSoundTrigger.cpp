// The sound-triggered auto-record: its settings, its switch and the watcher
// tick that starts a clip on lecture sound and saves it after silence.
#include "model/automation/AutomationModel.h"

#include "model/automation/SoundTrigger.h"

#include <cmath>

namespace {
namespace Stored = AutomationSettings;
}  // namespace

void AutomationModel::setAiSilenceTimeoutSeconds(int value) {
  publishStored(this, aiSilenceTimeoutSeconds_, value, &AutomationModel::aiSilenceTimeoutSecondsChanged,
                Stored::aiSilenceTimeoutSeconds, settings_);
}

void AutomationModel::setAiTriggerHoldSeconds(double value) {
  publishStored(this, aiTriggerHoldSeconds_, value, &AutomationModel::aiTriggerHoldSecondsChanged,
                Stored::aiTriggerHoldSeconds, settings_);
}

void AutomationModel::setAiSoundThreshold(double value) {
  publishStored(this, aiSoundThreshold_, value, &AutomationModel::aiSoundThresholdChanged, Stored::aiSoundThreshold,
                settings_);
}

void AutomationModel::setIsAISoundAutoArmed(bool value) {
  publishStored(this, isAISoundAutoArmed_, value, &AutomationModel::isAISoundAutoArmedChanged,
                Stored::isAISoundAutoArmed, settings_);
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
