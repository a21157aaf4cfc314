// The workspace's sound, brought to life once the start-up gate lets the
// user in, and the one-line toasts.
#include "model/AppViewModel.h"

#include "capture/engine/RecordingEngine.h"
#include "model/live/LiveModel.h"
#include "model/services/PermissionManager.h"

#include <QPointer>
#include <QTimer>

void AppViewModel::openWorkspaceAudio(bool forceRestartMonitor, const std::function<void()>& running) {
  live_->syncLiveVisualOptions();
  engine_.configureAudio(isSystemAudioEnabled_, isMicEnabled_, selectedMicID_);
  syncAudioVolumesAndIsolation();
  std::optional<uint32_t> windowID;
  if (selectedWindow_) windowID = selectedWindow_->windowID;
  engine_.startIdleSystemAudioMonitorIfPossible(targetMode_, windowID, forceRestartMonitor, running);
}

void AppViewModel::openForcedWorkspaceAudio() {
  engine_.configureAudio(isSystemAudioEnabled_, isMicEnabled_, selectedMicID_);
  // The meters come alive only once a real picture shows the screen can be taken.
  permissionManager_->verifyScreenPermissionDeep([model = QPointer<AppViewModel>(this)](bool verified) {
    if (!model || !verified) return;
    std::optional<uint32_t> windowID;
    if (model->selectedWindow_) windowID = model->selectedWindow_->windowID;
    model->engine_.startIdleSystemAudioMonitorIfPossible(model->targetMode_, windowID, true);
  });
}

void AppViewModel::showToast(const QString& message, double duration) {
  setStatusToastMessage(message);
  if (!toastClearTimer_) {
    toastClearTimer_ = new QTimer(this);
    toastClearTimer_->setSingleShot(true);
    // A text replaced by other means in the meantime stays.
    connect(toastClearTimer_, &QTimer::timeout, this, [this] {
      if (statusToastMessage_ && *statusToastMessage_ == toastClearMessage_) setStatusToastMessage(std::nullopt);
    });
  }
  toastClearMessage_ = message;
  toastClearTimer_->start(static_cast<int>(duration * 1000));
}
