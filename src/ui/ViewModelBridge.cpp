#include "ui/ViewModelBridge.h"

#include "core/Localization.h"
#include "model/AppViewModel.h"
#include "model/preferences/PreferencesModel.h"
#include "model/services/PermissionManager.h"
#include "model/startup/StartupGateModel.h"

#include <QPointer>

using namespace Qt::StringLiterals;

ViewModelBridge::ViewModelBridge(AppViewModel& model, std::function<void()> quit, QObject* parent)
    : QObject(parent), model_(model), quit_(std::move(quit)) {
  PreferencesModel& preferences = model_.preferences();
  connect(&preferences, &PreferencesModel::appLanguageChanged, this, &ViewModelBridge::languageChanged);
  connect(&model_.startupGate(), &StartupGateModel::isWorkspaceUnlockedChanged, this, &ViewModelBridge::isWorkspaceUnlockedChanged);
  PermissionManager& manager = permissions();
  connect(&manager, &PermissionManager::hasScreenPermissionChanged, this, &ViewModelBridge::hasScreenPermissionChanged);
  connect(&manager, &PermissionManager::micStatusChanged, this, &ViewModelBridge::micStatusChanged);
  connect(&manager, &PermissionManager::guideFeedbackMessageChanged, this,
          &ViewModelBridge::guideFeedbackMessageChanged);
  connect(&manager, &PermissionManager::screenUnavailableReasonChanged, this,
          &ViewModelBridge::screenUnavailableReasonChanged);
  connect(&manager, &PermissionManager::micStatusChanged, this, &ViewModelBridge::microphoneUnavailableReasonChanged);
  connect(&preferences, &PreferencesModel::appLanguageChanged, this, &ViewModelBridge::microphoneUnavailableReasonChanged);
  connect(&preferences, &PreferencesModel::appLanguageChanged, this, &ViewModelBridge::screenUnavailableReasonChanged);
}

PermissionManager& ViewModelBridge::permissions() const { return model_.permissionManager(); }

bool ViewModelBridge::isKorean() const { return model_.preferences().appLanguage() == AppLanguage::ko; }
QString ViewModelBridge::fullName() const { return AppBrand::fullName; }
QString ViewModelBridge::shortName() const { return AppBrand::shortName; }
bool ViewModelBridge::isWorkspaceUnlocked() const { return model_.startupGate().isWorkspaceUnlocked(); }
bool ViewModelBridge::hasScreenPermission() const { return permissions().hasScreenPermission(); }
bool ViewModelBridge::areAllPermissionsReady() const { return model_.startupGate().areAllPermissionsReady(); }

bool ViewModelBridge::isMicAuthorized() const {
  return permissions().micStatus() == PermissionManager::MicrophoneAuthorization::authorized;
}

bool ViewModelBridge::isMicRefused() const {
  using enum PermissionManager::MicrophoneAuthorization;
  const auto status = permissions().micStatus();
  return status == denied || status == restricted;
}

QString ViewModelBridge::guideFeedbackMessage() const { return permissions().guideFeedbackMessage(); }
QString ViewModelBridge::screenUnavailableReason() const { return permissions().screenUnavailableReason(); }
QString ViewModelBridge::microphoneUnavailableReason() const { return permissions().microphoneUnavailableReason(); }
QObject* ViewModelBridge::model() const { return &model_; }

void ViewModelBridge::setLanguage(const QString& languageCode) {
  for (AppLanguage language : allCases(AppLanguage{}))
    if (rawValue(language) == languageCode) model_.preferences().setLanguage(language);
}

void ViewModelBridge::acceptLegalTermsAndProceed() { model_.startupGate().acceptLegalTermsAndProceed(); }
void ViewModelBridge::refreshPermissionsAndMonitor() { model_.startupGate().refreshPermissionsAndMonitor(); }
void ViewModelBridge::forceOpenWorkspace() { model_.startupGate().forceOpenWorkspace(); }
void ViewModelBridge::closePermissionGuide() { model_.startupGate().setShowPermissionGuide(false); }
void ViewModelBridge::refreshPermissions() { permissions().refreshPermissions(); }
void ViewModelBridge::requestAndOpenScreenSettings() { permissions().requestAndOpenScreenSettings(); }
void ViewModelBridge::resetStalePermissionAndReRequest() { permissions().resetStalePermissionAndReRequest(); }
void ViewModelBridge::relaunchApp() { permissions().relaunchApp(); }
void ViewModelBridge::revealProgramInFileManager() { model_.revealProgramInFileManager(); }

void ViewModelBridge::requestMicrophonePermission() {
  permissions().requestMicrophonePermission([self = QPointer(this)](bool granted) {
    if (!self || !granted || !self->hasScreenPermission()) return;
    self->permissions().setGuideFeedbackMessage(
        ::tr(u"1·2번 모든 권한이 허용되었습니다! 오른쪽 아래 [모든 준비 완료 — 시작하기!] 버튼을 눌러주세요."_s,
             u"All permissions granted! Click [All Ready — Start "_s + AppBrand::shortName + u"!] at the bottom right."_s));
  });
}

void ViewModelBridge::quit() {
  if (quit_) quit_();
}
