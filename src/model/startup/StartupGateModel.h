#pragma once

#include "model/Publish.h"
#include "model/services/LegalConsentStore.h"

#include <QObject>
#include <QString>

#include <functional>

class PermissionManager;
class SettingsStore;

// The gate before the workspace: first the terms of use must have been
// accepted, then the screen must be capturable. Until both hold, the terms
// or the permission guide are shown and the workspace stays locked. What
// opening the workspace means for the sound is not the gate's to know: it
// asks for it by `workspaceOpened` and `workspaceForcedOpen`. Every write
// notifies, also of an equal value. What the user is to be told goes out as
// `notice`. Main thread only.
class StartupGateModel : public QObject {
  Q_OBJECT
  // The workspace opens by the gate's own flows: read-only to the views.
  Q_PROPERTY(bool showPermissionGuide READ showPermissionGuide WRITE setShowPermissionGuide NOTIFY showPermissionGuideChanged)
  Q_PROPERTY(bool isWorkspaceUnlocked READ isWorkspaceUnlocked NOTIFY isWorkspaceUnlockedChanged)
  Q_PROPERTY(bool showLegalConsentModal READ showLegalConsentModal WRITE setShowLegalConsentModal NOTIFY showLegalConsentModalChanged)

 public:
  // The acceptance of the terms is read from the settings at once.
  StartupGateModel(PermissionManager& permissions, SettingsStore& settings, QObject* parent = nullptr);

  bool showPermissionGuide() const { return showPermissionGuide_; }
  void setShowPermissionGuide(bool value) { publish(this, showPermissionGuide_, value, &StartupGateModel::showPermissionGuideChanged); }
  bool isWorkspaceUnlocked() const { return isWorkspaceUnlocked_; }
  void setIsWorkspaceUnlocked(bool value) { publish(this, isWorkspaceUnlocked_, value, &StartupGateModel::isWorkspaceUnlockedChanged); }
  bool showLegalConsentModal() const { return showLegalConsentModal_; }
  void setShowLegalConsentModal(bool value) { publish(this, showLegalConsentModal_, value, &StartupGateModel::showLegalConsentModalChanged); }

  LegalConsentStore& legalConsentStore() { return legalConsentStore_; }
  bool areAllPermissionsReady() const;

  // Asks for the terms when they were never accepted; else opens the
  // workspace when the display answers, or shows the permission guide.
  void checkBeforeWorkspace();
  // Records the acceptance and goes on with the checks a moment later.
  void acceptLegalTermsAndProceed();
  // The guide's "all ready": a real test picture decides. Without one the
  // guide says what to do; with one the workspace opens and the user is
  // told once its sound runs. `done` runs in either case, last.
  void refreshPermissionsAndMonitor(std::function<void()> done = {});
  // Opens the workspace whatever the checks say.
  void forceOpenWorkspace();

 signals:
  void showPermissionGuideChanged();
  void isWorkspaceUnlockedChanged();
  void showLegalConsentModalChanged();
  // Something to tell the user, for `seconds`.
  void notice(const QString& message, double seconds);
  // The terms' window is to be shown.
  void legalTermsRequested();
  // The workspace opened with the screen capturable: its sound is to be
  // brought up (the idle monitor started anew when `restartMonitor`), and
  // `running`, when set, called once the monitor runs.
  void workspaceOpened(bool restartMonitor, const std::function<void()>& running);
  // The user opened the workspace although the screen was not found
  // capturable.
  void workspaceForcedOpen();

 private:
  void openWorkspace(bool restartMonitor, const std::function<void()>& running);

  PermissionManager& permissions_;
  LegalConsentStore legalConsentStore_;
  bool showPermissionGuide_{false};
  bool isWorkspaceUnlocked_{false};
  bool showLegalConsentModal_{false};
};
