// The start-up gate (terms accepted, screen capture allowed) that opens the
// workspace and brings the audio path to life, and the one-line toasts.
#include "model/AppViewModel.h"

#include "capture/engine/RecordingEngine.h"
#include "core/MainQueue.h"
#include "model/capture/CaptureTargetModel.h"
#include "model/audio/AudioInputsModel.h"
#include "model/live/LiveModel.h"
#include "model/services/LegalConsentStore.h"
#include "model/services/PermissionManager.h"

#include <QPointer>
#include <QTimer>

void AppViewModel::initialPermissionAndAudioSetup() {
  // Consent is checked first. Without it, nothing about permissions is asked and the workspace
  // stays locked.
  if (!legalConsentStore_->hasAcceptedLegalTerms()) {
    setIsWorkspaceUnlocked(false);
    setShowLegalConsentModal(true);
    // The shell may not have subscribed, in which case no window opens.
    if (onRequestOpenLegalWindow) onRequestOpenLegalWindow();
    return;
  }
  permissionManager_->refreshPermissions();
  // The preflight result is stored before it is read back below.
  permissionManager_->setHasScreenPermission(permissionManager_->preflightScreenCapture());
  if (permissionManager_->hasScreenPermission()) {
    // The monitor is not force-restarted here, but the visual options and volumes are synced.
    openWorkspaceAudio(false, true, {});
    return;
  }
  // The stale permission is cleared only once, and the user is sent to the permission guide.
  permissionManager_->clearStaleScreenPermissionOnce();
  setIsWorkspaceUnlocked(false);
  setShowPermissionGuide(true);
}

void AppViewModel::openWorkspaceAudio(bool forceRestartMonitor, bool syncEverything, std::function<void()> done) {
  setIsWorkspaceUnlocked(true);
  setShowPermissionGuide(false);
  // With syncEverything false, only the engine's audio is configured before the idle monitor
  // starts.
  if (syncEverything) live_->syncLiveVisualOptions();
  audio_->configureEngineAudio();
  if (syncEverything) audio_->syncAudioVolumesAndIsolation();
  engine_.startIdleSystemAudioMonitorIfPossible(captureTarget_->targetMode(), captureTarget_->selectedWindowID(),
                                                forceRestartMonitor, std::move(done));
}

void AppViewModel::acceptLegalTermsAndProceed() {
  legalConsentStore_->acceptLegalTermsNow();
  setShowLegalConsentModal(false);
  // The setup is posted to the main queue, so it runs after the consent call has returned rather
  // than inside it.
  MainQueue::post(this, [this] { initialPermissionAndAudioSetup(); });
}

void AppViewModel::refreshPermissionsAndMonitor(std::function<void()> done) {
  permissionManager_->refreshPermissions();
  // A failed deep check leaves the workspace locked, shows guidance and still calls done.
  permissionManager_->verifyScreenPermissionDeep([model = QPointer<AppViewModel>(this), done](bool verified) {
    if (!model) return;
    if (!verified) {
      model->permissionManager_->setGuideFeedbackMessage(::tr(
          "아직 1번 '화면 및 컴퓨터 소리 녹음' 권한이 완료되지 않았습니다. X11 데스크톱 세션에서 실행 중인지 확인하신 뒤 [앱 다시 시작]을 눌러주세요!",
          "Step 1 (screen & system audio recording) isn't allowed yet. Make sure this runs in an X11 desktop session, then click [Relaunch App]."));
      if (done) done();
      return;
    }
    model->permissionManager_->setGuideFeedbackMessage(QString());
    // A verified check force-restarts the idle monitor. The success toast and done wait until the
    // monitor call reports back.
    model->openWorkspaceAudio(true, true, [model, done] {
      if (model) {
        model->showToast(::tr("화면 녹화 권한이 확인되어 " + AppBrand::fullName + "을 시작합니다!",
                              "Screen recording allowed — starting " + AppBrand::fullName + "!"));
      }
      if (done) done();
    });
  });
}

void AppViewModel::forceOpenWorkspace() {
  // The workspace unlocks without waiting for the check. The idle monitor starts only if the deep
  // check later succeeds.
  setIsWorkspaceUnlocked(true);
  setShowPermissionGuide(false);
  audio_->configureEngineAudio();
  permissionManager_->verifyScreenPermissionDeep([model = QPointer<AppViewModel>(this)](bool verified) {
    if (!model || !verified) return;
    model->engine_.startIdleSystemAudioMonitorIfPossible(model->captureTarget_->targetMode(),
                                                         model->captureTarget_->selectedWindowID(), true);
  });
}

// Only the screen permission counts toward readiness.
bool AppViewModel::areAllPermissionsReady() const { return permissionManager_->hasScreenPermission(); }

void AppViewModel::showToast(const QString& message, double duration) {
  setStatusToastMessage(message);
  // One single-shot timer is created on first use. Each call restarts it, so a newer toast gets a
  // fresh countdown; a toast shown 1 s after another replaces it and then clears after its own
  // duration.
  if (!toastClearTimer_) {
    toastClearTimer_ = new QTimer(this);
    toastClearTimer_->setSingleShot(true);
    // A text replaced by other means in the meantime stays.
    connect(toastClearTimer_, &QTimer::timeout, this, [this] {
      if (statusToastMessage_ && *statusToastMessage_ == toastClearMessage_) setStatusToastMessage(std::nullopt);
    });
  }
  toastClearMessage_ = message;
  // Seconds become whole milliseconds, rounded down; 3.4 becomes 3400.
  toastClearTimer_->start(static_cast<int>(duration * 1000));
}
