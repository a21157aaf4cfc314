// The workspace's sound, brought to life once the start-up gate lets the
// user in.
#include "model/AppViewModel.h"
#include "model/RecordingRequest.h"

#include "capture/engine/RecordingEngine.h"
#include "model/audio/AudioInputsModel.h"
#include "model/capture/CaptureTargetModel.h"
#include "model/live/LiveModel.h"
#include "model/preferences/PreferencesModel.h"
#include "model/services/PermissionManager.h"

#include <QPointer>

void AppViewModel::openWorkspaceAudio(bool forceRestartMonitor, const std::function<void()>& running) {
  live_->syncLiveVisualOptions();
  expectNextRecording();
  audio_->configureEngineAudio();
  audio_->syncAudioVolumesAndIsolation();
  engine_.startIdleSystemAudioMonitorIfPossible(captureTarget_->targetMode(), captureTarget_->selectedWindowID(),
                                                forceRestartMonitor, running);
}

void AppViewModel::openForcedWorkspaceAudio() {
  expectNextRecording();
  audio_->configureEngineAudio();
  // The meters come alive only once a real picture shows the screen can be taken.
  permissionManager_->verifyScreenPermissionDeep([model = QPointer<AppViewModel>(this)](bool verified) {
    if (!model || !verified) return;
    model->engine_.startIdleSystemAudioMonitorIfPossible(model->captureTarget_->targetMode(),
                                                         model->captureTarget_->selectedWindowID(), true);
  });
}

void AppViewModel::expectNextRecording() { engine_.expectRecording(recordingRequest(*captureTarget_, *preferences_)); }
