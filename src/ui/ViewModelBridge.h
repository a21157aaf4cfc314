#pragma once

#include "ui/ModelViewState.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class PermissionManager;

// What the secondary windows' views read of the application model and what
// they call, in types QML understands; its `model` is the one the windows'
// adaptors are given. It holds no state of its own: every property reads
// the model or its permission manager and notifies when they do. Main
// thread only.
class ViewModelBridge : public ModelViewState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the shell for each window")
  Q_PROPERTY(bool isKorean READ isKorean NOTIFY languageChanged)
  Q_PROPERTY(QString fullName READ fullName CONSTANT)
  Q_PROPERTY(QString shortName READ shortName CONSTANT)
  Q_PROPERTY(bool isWorkspaceUnlocked READ isWorkspaceUnlocked NOTIFY isWorkspaceUnlockedChanged)
  Q_PROPERTY(bool hasScreenPermission READ hasScreenPermission NOTIFY hasScreenPermissionChanged)
  Q_PROPERTY(bool areAllPermissionsReady READ areAllPermissionsReady NOTIFY hasScreenPermissionChanged)
  Q_PROPERTY(bool isMicAuthorized READ isMicAuthorized NOTIFY micStatusChanged)
  Q_PROPERTY(bool isMicRefused READ isMicRefused NOTIFY micStatusChanged)
  Q_PROPERTY(QString guideFeedbackMessage READ guideFeedbackMessage NOTIFY guideFeedbackMessageChanged)
  Q_PROPERTY(QString screenUnavailableReason READ screenUnavailableReason NOTIFY screenUnavailableReasonChanged)
  Q_PROPERTY(QString microphoneUnavailableReason READ microphoneUnavailableReason NOTIFY microphoneUnavailableReasonChanged)
 public:
  // `quit` is the program's one way to quit, which finishes a running
  // recording first.
  ViewModelBridge(AppViewModel& model, std::function<void()> quit, QObject* parent = nullptr);

  bool isKorean() const;
  QString fullName() const;
  QString shortName() const;
  bool isWorkspaceUnlocked() const;
  bool hasScreenPermission() const;
  bool areAllPermissionsReady() const;
  bool isMicAuthorized() const;
  // Denied or restricted: asking again cannot help, only the settings can.
  bool isMicRefused() const;
  QString guideFeedbackMessage() const;
  // Both in the current language.
  QString screenUnavailableReason() const;
  QString microphoneUnavailableReason() const;

  // "ko" or "en".
  Q_INVOKABLE void setLanguage(const QString& languageCode);
  Q_INVOKABLE void acceptLegalTermsAndProceed();
  Q_INVOKABLE void refreshPermissionsAndMonitor();
  Q_INVOKABLE void forceOpenWorkspace();
  Q_INVOKABLE void closePermissionGuide();
  Q_INVOKABLE void refreshPermissions();
  Q_INVOKABLE void requestAndOpenScreenSettings();
  Q_INVOKABLE void resetStalePermissionAndReRequest();
  Q_INVOKABLE void relaunchApp();
  Q_INVOKABLE void revealProgramInFileManager();
  // Asks for the microphone; once it is allowed while the screen is too,
  // the guide says that everything is ready.
  Q_INVOKABLE void requestMicrophonePermission();
  Q_INVOKABLE void quit();

 signals:
  void languageChanged();
  void isWorkspaceUnlockedChanged();
  void hasScreenPermissionChanged();
  void micStatusChanged();
  void guideFeedbackMessageChanged();
  void screenUnavailableReasonChanged();
  void microphoneUnavailableReasonChanged();

 protected:
  void followModel(AppViewModel& model) override;

 private:
  // Null without a model.
  PermissionManager* permissions() const;

  std::function<void()> quit_;
};
