// The sound-triggered auto-record: its settings, its switch and the watcher
// tick that starts a clip on lecture sound and saves it after silence.
#include "model/AppViewModel.h"

#include "capture/engine/RecordingEngine.h"
#include "core/MainQueue.h"
#include "core/SettingsStore.h"
#include "model/automation/SoundTrigger.h"
#include "model/services/PermissionManager.h"
#include "model/startup/StartupGateModel.h"

#include <QPointer>

#include <cmath>

namespace {
SettingsStore& settings() { return SettingsStore::shared(); }
}  // namespace

void AppViewModel::setAiSilenceTimeoutSeconds(int value) {
  publish(aiSilenceTimeoutSeconds_, value, &AppViewModel::aiSilenceTimeoutSecondsChanged);
  settings().setInteger(QStringLiteral("Brivora.aiSilenceTimeoutSeconds"), value);
}

void AppViewModel::setAiTriggerHoldSeconds(double value) {
  publish(aiTriggerHoldSeconds_, value, &AppViewModel::aiTriggerHoldSecondsChanged);
  settings().setDouble(QStringLiteral("Brivora.aiTriggerHoldSeconds"), value);
}

void AppViewModel::setAiSoundThreshold(double value) {
  publish(aiSoundThreshold_, value, &AppViewModel::aiSoundThresholdChanged);
  settings().setDouble(QStringLiteral("Brivora.aiSoundThreshold"), value);
}

void AppViewModel::setIsAISoundAutoArmed(bool value) {
  publish(isAISoundAutoArmed_, value, &AppViewModel::isAISoundAutoArmedChanged);
  settings().setBool(QStringLiteral("Brivora.isAISoundAutoArmed"), value);
  if (value) {
    if (isScheduleArmed_) setIsScheduleArmed(false);
    if (!isSystemAudioEnabled_) {
      // The trigger listens to the system audio, so it must be captured.
      setIsSystemAudioEnabled(true);
      engine_.configureAudio(true, isMicEnabled_, selectedMicID_);
    }
  }
  aiActiveSoundAccumulated_ = 0;
  aiSilentAccumulated_ = 0;
  setAiSilentSeconds(0);
  soundStartRetry_.clear();
  if (value) {
    // The meter must keep running between recordings for the watcher to hear.
    MainQueue::post(this, [this] {
      std::optional<uint32_t> windowID;
      if (selectedWindow_) windowID = selectedWindow_->windowID;
      // Once for this arming: a deaf trigger would otherwise wait in silence.
      const auto tellIfDeaf = [model = QPointer<AppViewModel>(this)] {
        if (model && model->isAISoundAutoArmed_ && model->recordingState_ == RecordingState::idle &&
            !model->engine_.hearsSystemAudio()) {
          model->showToast(SoundTrigger::cannotHearNotice(), SoundTrigger::cannotHearNoticeSeconds);
        }
      };
      engine_.startIdleSystemAudioMonitorIfPossible(targetMode_, windowID, true, tellIfDeaf);
    });
  }
  updateSleepGuardState();
}

void AppViewModel::toggleAISoundAutoMode() {
  if (isAISoundAutoArmed_) {
    setIsAISoundAutoArmed(false);
    showToast(SoundTrigger::disarmedNotice());
    return;
  }
  permissionManager_->verifyScreenPermissionDeep([model = QPointer<AppViewModel>(this)](bool allowed) {
    if (!model) return;
    if (!allowed) {
      model->startupGate_->setShowPermissionGuide(true);
      model->showToast(SoundTrigger::cannotArmNotice(model->permissionManager_->screenUnavailableReason()));
      return;
    }
    if (model->targetMode_ == CaptureTargetMode::window && !model->selectedWindow_) {
      model->beginWindowPicking();
      model->showToast(SoundTrigger::pickWindowNotice());
      return;
    }
    model->setIsAISoundAutoArmed(true);
    model->showToast(SoundTrigger::armedNotice(model->aiSilenceTimeoutSeconds_));
  });
}

void AppViewModel::evaluateAISoundWatcherTick() {
  if (!isAISoundAutoArmed_) return;
  const double level = systemAudioLevel_;
  if (recordingState_ == RecordingState::idle) {
    // Listening waits while a start is being answered, and for a while after
    // one of its own failed.
    if (isStartInFlight_ || !soundStartRetry_.mayStart(currentTime())) return;
    aiActiveSoundAccumulated_ = SoundTrigger::nextSoundCredit(aiActiveSoundAccumulated_, level, aiSoundThreshold_);
    if (aiActiveSoundAccumulated_ < aiTriggerHoldSeconds_) return;
    aiActiveSoundAccumulated_ = 0;
    aiSilentAccumulated_ = 0;
    setAiSilentSeconds(0);
    requestAutomationStart(std::nullopt, true);
    return;
  }
  // A recording started by hand or by the timetable is never ended by silence.
  if (recordingState_ != RecordingState::recording || !isCurrentRecordingAITriggered_) return;
  if (SoundTrigger::isSoundInClip(level, aiSoundThreshold_)) {
    if (aiSilentAccumulated_ > 0) {
      aiSilentAccumulated_ = 0;
      setAiSilentSeconds(0);
    }
    return;
  }
  aiSilentAccumulated_ += SoundTrigger::tickSeconds;
  const int wholeSeconds = static_cast<int>(std::floor(aiSilentAccumulated_));
  if (wholeSeconds != aiSilentSeconds_) setAiSilentSeconds(wholeSeconds);
  if (aiSilentAccumulated_ < aiSilenceTimeoutSeconds_) return;
  aiSilentAccumulated_ = 0;
  setAiSilentSeconds(0);
  showToast(SoundTrigger::clipSavedNotice(aiSilenceTimeoutSeconds_), SoundTrigger::clipSavedNoticeSeconds);
  setAiClipSequenceNumber(aiClipSequenceNumber_ + 1);
  stopActiveRecording(false);
}
