/*
 * Exposes the application model's startup gate, permission manager and preferences to QML for the
 * secondary windows. Every getter reads the model, or its permission manager, and falls back to
 * false or an empty string when there is no model. Each property has its own notify signal.
 * followModel ties each one to the model signal it depends on. The constructor also connects the
 * shared changed signal to all of them, so any emission of changed re-announces every property.
 */
#include "ui/ViewModelBridge.h"

#include "core/Localization.h"
#include "model/AppViewModel.h"
#include "model/preferences/PreferencesModel.h"
#include "model/services/PermissionManager.h"
#include "model/startup/StartupGateModel.h"

#include <QPointer>

using namespace Qt::StringLiterals;

ViewModelBridge::ViewModelBridge(AppViewModel& model, std::function<void()> quit, QObject* parent)
    : ModelViewState(parent), quit_(std::move(quit)) {
  // These connections are made before setModel, so any changed emitted from setModel onward
  // already reaches every specific notify signal.
  for (auto announce : {&ViewModelBridge::languageChanged, &ViewModelBridge::isWorkspaceUnlockedChanged,
                        &ViewModelBridge::hasScreenPermissionChanged, &ViewModelBridge::micStatusChanged,
                        &ViewModelBridge::guideFeedbackMessageChanged, &ViewModelBridge::screenUnavailableReasonChanged,
                        &ViewModelBridge::microphoneUnavailableReasonChanged})
    connect(this, &ModelViewState::changed, this, announce);
  // The model is passed by reference, so the bridge always starts with one.
  setModel(&model);
}

// Maps each model signal onto the one notify signal it affects. languageChanged is not followed
// here; in this file it is raised only through changed.
void ViewModelBridge::followModel(AppViewModel& model) {
  follow(model.startupGate(), {&StartupGateModel::isWorkspaceUnlockedChanged},
         &ViewModelBridge::isWorkspaceUnlockedChanged);
  PermissionManager& manager = model.permissionManager();
  follow(manager, {&PermissionManager::hasScreenPermissionChanged}, &ViewModelBridge::hasScreenPermissionChanged);
  follow(manager, {&PermissionManager::micStatusChanged}, &ViewModelBridge::micStatusChanged);
  follow(manager, {&PermissionManager::guideFeedbackMessageChanged}, &ViewModelBridge::guideFeedbackMessageChanged);
  follow(manager, {&PermissionManager::screenUnavailableReasonChanged},
         &ViewModelBridge::screenUnavailableReasonChanged);
  // No separate signal is followed for the microphone's reason: it is re-announced whenever the
  // microphone status changes.
  follow(manager, {&PermissionManager::micStatusChanged}, &ViewModelBridge::microphoneUnavailableReasonChanged);
}

// Every other getter and action goes through here and does nothing, or returns false or empty,
// when this is null.
PermissionManager* ViewModelBridge::permissions() const { return model() ? &model()->permissionManager() : nullptr; }

bool ViewModelBridge::isKorean() const { return model() && model()->preferences().appLanguage() == AppLanguage::ko; }
QString ViewModelBridge::fullName() const { return AppBrand::fullName; }
QString ViewModelBridge::shortName() const { return AppBrand::shortName; }
bool ViewModelBridge::isWorkspaceUnlocked() const { return model() && model()->startupGate().isWorkspaceUnlocked(); }
bool ViewModelBridge::hasScreenPermission() const { return permissions() && permissions()->hasScreenPermission(); }

bool ViewModelBridge::areAllPermissionsReady() const {
  return model() && model()->startupGate().areAllPermissionsReady();
}

bool ViewModelBridge::isMicAuthorized() const {
  return permissions() && permissions()->micStatus() == PermissionManager::MicrophoneAuthorization::authorized;
}

bool ViewModelBridge::isMicRefused() const {
  using enum PermissionManager::MicrophoneAuthorization;
  // Without a permission manager the microphone counts as not refused. Any status other than
  // denied or restricted is also not refused, so a status that has not been asked for yet still
  // lets the view ask.
  if (!permissions()) return false;
  const auto status = permissions()->micStatus();
  return status == denied || status == restricted;
}

QString ViewModelBridge::guideFeedbackMessage() const {
  return permissions() ? permissions()->guideFeedbackMessage() : QString();
}

QString ViewModelBridge::screenUnavailableReason() const {
  return permissions() ? permissions()->screenUnavailableReason() : QString();
}

QString ViewModelBridge::microphoneUnavailableReason() const {
  return permissions() ? permissions()->microphoneUnavailableReason() : QString();
}

void ViewModelBridge::setLanguage(const QString& languageCode) {
  if (!model()) return;
  // Each language is compared by its raw value with the code. A code that matches none, for
  // example "fr", changes nothing; a match calls setLanguage.
  for (AppLanguage language : allCases(AppLanguage{}))
    if (rawValue(language) == languageCode) model()->preferences().setLanguage(language);
}

void ViewModelBridge::acceptLegalTermsAndProceed() {
  if (model()) model()->startupGate().acceptLegalTermsAndProceed();
}

void ViewModelBridge::refreshPermissionsAndMonitor() {
  if (model()) model()->startupGate().refreshPermissionsAndMonitor();
}

void ViewModelBridge::forceOpenWorkspace() {
  if (model()) model()->startupGate().forceOpenWorkspace();
}

void ViewModelBridge::closePermissionGuide() {
  if (model()) model()->startupGate().setShowPermissionGuide(false);
}

void ViewModelBridge::refreshPermissions() {
  if (permissions()) permissions()->refreshPermissions();
}

void ViewModelBridge::requestAndOpenScreenSettings() {
  if (permissions()) permissions()->requestAndOpenScreenSettings();
}

void ViewModelBridge::resetStalePermissionAndReRequest() {
  if (permissions()) permissions()->resetStalePermissionAndReRequest();
}

void ViewModelBridge::relaunchApp() {
  if (permissions()) permissions()->relaunchApp();
}

void ViewModelBridge::revealProgramInFileManager() {
  if (model()) model()->revealProgramInFileManager();
}

void ViewModelBridge::requestMicrophonePermission() {
  if (!permissions()) return;
  // The request answers later through the callback. The QPointer lets the callback see that the
  // bridge has since been destroyed, and then it returns.
  permissions()->requestMicrophonePermission([self = QPointer(this)](bool granted) {
    // The ready message is set only when the microphone was granted and the screen permission is
    // already held. A refusal leaves the feedback as it was.
    if (!self || !granted || !self->hasScreenPermission()) return;
    self->permissions()->setGuideFeedbackMessage(
        ::tr(u"1·2번 모든 권한이 허용되었습니다! 오른쪽 아래 [모든 준비 완료 — 시작하기!] 버튼을 눌러주세요."_s,
             u"All permissions granted! Click [All Ready — Start "_s + AppBrand::shortName + u"!] at the bottom right."_s));
  });
}

void ViewModelBridge::quit() {
  // An empty quit function makes this a no-op.
  if (quit_) quit_();
}
