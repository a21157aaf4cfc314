/*
 * Keeps the workspace locked until the terms are accepted and the screen can be captured.
 * checkBeforeWorkspace checks the terms first, then the shared PermissionManager, and either opens
 * the workspace or shows the guide. Accepting the terms posts that check again. The guide's retry
 * waits for a deeper, asynchronous verification.
 */
#include "model/startup/StartupGateModel.h"

#include "core/Localization.h"
#include "core/MainQueue.h"
#include "model/services/PermissionManager.h"

#include <QPointer>

namespace {

constexpr double openedNoticeSeconds = 3.4;

}  // namespace

StartupGateModel::StartupGateModel(PermissionManager& permissions, SettingsStore& settings, QObject* parent)
    : QObject(parent), permissions_(permissions), legalConsentStore_(settings) {}

bool StartupGateModel::areAllPermissionsReady() const { return permissions_.hasScreenPermission(); }

void StartupGateModel::checkBeforeWorkspace() {
  // Terms come first: without them no permission is refreshed or probed.
  if (!legalConsentStore_.hasAcceptedLegalTerms()) {
    setIsWorkspaceUnlocked(false);
    setShowLegalConsentModal(true);
    emit legalTermsRequested();
    return;
  }
  permissions_.refreshPermissions();
  // The preflight result overwrites the stored flag, so the test below sees this run's answer.
  permissions_.setHasScreenPermission(permissions_.preflightScreenCapture());
  if (permissions_.hasScreenPermission()) {
    openWorkspace(false, {});
    return;
  }
  permissions_.clearStaleScreenPermissionOnce();
  setIsWorkspaceUnlocked(false);
  setShowPermissionGuide(true);
}

void StartupGateModel::openWorkspace(bool restartMonitor, const std::function<void()>& running) {
  setIsWorkspaceUnlocked(true);
  setShowPermissionGuide(false);
  emit workspaceOpened(restartMonitor, running);
}

void StartupGateModel::acceptLegalTermsAndProceed() {
  legalConsentStore_.acceptLegalTermsNow();
  setShowLegalConsentModal(false);
  // Posted instead of called, so the check runs after this call has returned.
  MainQueue::post(this, [this] { checkBeforeWorkspace(); });
}

void StartupGateModel::refreshPermissionsAndMonitor(std::function<void()> done) {
  permissions_.refreshPermissions();
  permissions_.verifyScreenPermissionDeep([gate = QPointer<StartupGateModel>(this), done](bool verified) {
    // The verification answers later; if the gate is gone by then, nothing runs, `done` included.
    if (!gate) return;
    if (!verified) {
      gate->permissions_.setGuideFeedbackMessage(::tr(
          "아직 1번 '화면 및 컴퓨터 소리 녹음' 권한이 완료되지 않았습니다. X11 데스크톱 세션에서 실행 중인지 확인하신 뒤 [앱 다시 시작]을 눌러주세요!",
          "Step 1 (screen & system audio recording) isn't allowed yet. Make sure this runs in an X11 desktop session, then click [Relaunch App]."));
      if (done) done();
      return;
    }
    gate->permissions_.setGuideFeedbackMessage(QString());
    // `done` waits until the monitor runs; the notice is skipped if the gate is gone, but `done`
    // still runs.
    gate->openWorkspace(true, [gate, done] {
      if (gate) {
        emit gate->notice(::tr("화면 녹화 권한이 확인되어 " + AppBrand::fullName + "을 시작합니다!",
                               "Screen recording allowed — starting " + AppBrand::fullName + "!"),
                          openedNoticeSeconds);
      }
      if (done) done();
    });
  });
}

void StartupGateModel::forceOpenWorkspace() {
  setIsWorkspaceUnlocked(true);
  setShowPermissionGuide(false);
  emit workspaceForcedOpen();
}
