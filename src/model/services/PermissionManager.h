#pragma once

#include "core/SerialQueue.h"
#include "model/services/PermissionServices.h"
#include "platform/display/DisplayServerProbe.h"
#include "platform/sound/SoundServerProbe.h"

#include <QObject>
#include <QString>

#include <functional>


// The one holder of the screen and microphone permission state. On X11
// "screen permission" means the X display answers and a test picture of it
// can be taken; "microphone permission" means the sound server answers and
// has an input that is not the monitor of an output.
// Nothing here shows a window: results reach the user through the published
// properties and through the desktop's settings. Main thread only; the
// probes that may block run on a queue of their own and answer on the main
// thread. Every write of a property notifies, also of an equal value.
class PermissionManager : public QObject {
  Q_OBJECT
  // The permissions are what the probes answer: read-only to the views.
  Q_PROPERTY(bool hasScreenPermission READ hasScreenPermission NOTIFY hasScreenPermissionChanged)
  Q_PROPERTY(MicrophoneAuthorization micStatus READ micStatus NOTIFY micStatusChanged)
  Q_PROPERTY(QString guideFeedbackMessage READ guideFeedbackMessage WRITE setGuideFeedbackMessage NOTIFY guideFeedbackMessageChanged)
  Q_PROPERTY(QString screenUnavailableReason READ screenUnavailableReason NOTIFY screenUnavailableReasonChanged)
  Q_PROPERTY(QString microphoneUnavailableReason READ microphoneUnavailableReason NOTIFY micStatusChanged)
 public:
  // The raw values are those the permission guide reads.
  enum class MicrophoneAuthorization { notDetermined = 0, restricted = 1, denied = 2, authorized = 3 };
  Q_ENUM(MicrophoneAuthorization)

  using ResultHandler = std::function<void(bool)>;

  explicit PermissionManager(PermissionServices services, QObject* parent = nullptr);
  ~PermissionManager() override;

  bool hasScreenPermission() const { return hasScreenPermission_; }
  void setHasScreenPermission(bool granted);
  MicrophoneAuthorization micStatus() const { return micStatus_; }
  // Null when there is nothing to say.
  QString guideFeedbackMessage() const { return guideFeedbackMessage_; }
  void setGuideFeedbackMessage(const QString& message);
  // Why the screen cannot be recorded (no X display, a Wayland-only session,
  // a display that does not answer, a failed test capture), as the latest
  // probe found, in the interface language; empty when nothing stands in the
  // way.
  QString screenUnavailableReason() const;
  // Why no voice can be recorded (no sound server, no microphone), as the
  // latest probe found, in the interface language; empty when one can.
  QString microphoneUnavailableReason() const;

  // Re-reads both permissions without asking anyone. Never takes the screen
  // permission away.
  Q_INVOKABLE void refreshPermissions();
  // Whether the X display answers; publishes the reason when it does not.
  // Leaves hasScreenPermission alone: the caller decides what to store.
  bool preflightScreenCapture();
  // Takes a real test picture off the main thread; publishes the answer in
  // hasScreenPermission and hands it to onResult on the main thread.
  void verifyScreenPermissionDeep(ResultHandler onResult = {});
  // X11 has no prompt: asking is probing. When the display does not answer,
  // the screen settings are opened a moment later.
  Q_INVOKABLE void requestAndOpenScreenSettings();
  // Opens the desktop's privacy settings; false, with the reason in the
  // guide's feedback line, when there are none or they cannot help.
  Q_INVOKABLE bool openScreenCaptureSystemSettings();
  // Answers on the main thread whether the microphone may be used; when it
  // may not, the sound settings are opened.
  void requestMicrophonePermission(ResultHandler onResult = {});
  // Opens the desktop's sound settings; false, with what to do in the
  // guide's feedback line, when there are none.
  Q_INVOKABLE bool openMicrophoneSystemSettings();
  // X11 keeps no permission records that could go stale: nothing to do.
  void clearStaleScreenPermissionOnce();
  // The guide's reset step: drops the screen permission, says that there was
  // nothing to reset and asks again a moment later.
  Q_INVOKABLE void resetStalePermissionAndReRequest();
  // Starts a new instance once this one has ended, and ends this one; when
  // no new instance can be arranged, this one keeps running.
  Q_INVOKABLE void relaunchApp();

 signals:
  void hasScreenPermissionChanged();
  void micStatusChanged();
  void guideFeedbackMessageChanged();
  void screenUnavailableReasonChanged();

 private:
  bool requestScreenCapture();
  void setVoiceInput(VoiceInput input);
  void setScreenProbe(const DisplayServerAccess& access, bool testCaptureFailed);

  const PermissionServices services_;
  bool hasScreenPermission_ = false;
  MicrophoneAuthorization micStatus_ = MicrophoneAuthorization::notDetermined;
  VoiceInput voiceInput_ = VoiceInput::noServer;
  QString guideFeedbackMessage_;
  // What the latest screen probe found, kept rather than its text, so the
  // reason follows the language.
  DisplayServerAccess screenAccess_;
  bool testCaptureFailed_ = false;
  // Last, so it is stopped first and no probe outlives the rest.
  SerialQueue probes_{"com.brivora.permission.probe"};
};
