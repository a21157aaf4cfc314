// What the automation asks of the whole model: a recording started on its
// behalf, the system audio heard for the sound trigger, and the trigger's
// switch with the checks that cross the other parts.
#include "model/AppViewModel.h"

#include "capture/engine/RecordingEngine.h"
#include "core/MainQueue.h"
#include "model/audio/AudioInputsModel.h"
#include "model/automation/AutomationModel.h"
#include "model/automation/SoundTrigger.h"
#include "model/capture/CaptureTargetModel.h"
#include "model/services/PermissionManager.h"
#include "model/session/SessionModel.h"
#include "model/startup/StartupGateModel.h"

#include <QPointer>

void AppViewModel::startAutomaticRecording(const AutomaticStart& request) {
  isStartInFlight_ = true;
  SessionStart start{request.scheduledSlot, request.isAITriggered, {}, request.quietFailure};
  start.done = [model = QPointer<AppViewModel>(this), request] {
    if (model) model->automation_->startAnswered(request);
  };
  // Runs after the tick that asked has returned.
  MainQueue::post(this, [this, start] { runStartFlow(start); });
}

void AppViewModel::listenForSoundTrigger() {
  if (!audio_->isSystemAudioEnabled()) {
    // The trigger listens to the system audio, so it must be captured.
    audio_->setIsSystemAudioEnabled(true);
    audio_->configureEngineAudio();
  }
  // The meter must keep running between recordings for the watcher to hear.
  MainQueue::post(this, [this] {
    // Once for this arming: a deaf trigger would otherwise wait in silence.
    const auto tellIfDeaf = [model = QPointer<AppViewModel>(this)] {
      if (model && model->automation_->isAISoundAutoArmed() &&
          model->session_->recordingState() == RecordingState::idle && !model->engine_.hearsSystemAudio()) {
        model->session_->showToast(SoundTrigger::cannotHearNotice(), SoundTrigger::cannotHearNoticeSeconds);
      }
    };
    engine_.startIdleSystemAudioMonitorIfPossible(captureTarget_->targetMode(), captureTarget_->selectedWindowID(),
                                                  true, tellIfDeaf);
  });
}

void AppViewModel::toggleAISoundAutoMode() {
  if (automation_->isAISoundAutoArmed()) {
    automation_->setIsAISoundAutoArmed(false);
    session_->showToast(SoundTrigger::disarmedNotice());
    return;
  }
  permissionManager_->verifyScreenPermissionDeep([model = QPointer<AppViewModel>(this)](bool allowed) {
    if (!model) return;
    if (!allowed) {
      model->startupGate_->setShowPermissionGuide(true);
      model->session_->showToast(SoundTrigger::cannotArmNotice(model->permissionManager_->screenUnavailableReason()));
      return;
    }
    if (model->captureTarget_->awaitsWindowPick()) {
      model->captureTarget_->beginWindowPicking();
      model->session_->showToast(SoundTrigger::pickWindowNotice());
      return;
    }
    model->automation_->setIsAISoundAutoArmed(true);
    model->session_->showToast(SoundTrigger::armedNotice(model->automation_->aiSilenceTimeoutSeconds()));
  });
}
