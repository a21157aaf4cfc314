/*
 * Probes the display and sound servers and turns their answers into the published permission
 * state, starting with refreshPermissions in the constructor. Quick probes run on the main thread.
 * The deep test capture and the microphone request run on probes_ and hand results back through
 * MainQueue::post. When a probe fails, the desktop's settings are opened or a reason goes into the
 * guide's feedback line. Relaunching arranges a successor before ending this instance.
 */
#include "model/services/PermissionManager.h"

#include "core/MainQueue.h"
#include "model/services/PermissionTexts.h"
#include "model/services/ScreenCaptureCheck.h"
#include "platform/display/DisplayServerProbe.h"
#include "platform/system/AppRelauncher.h"
#include "platform/system/DesktopSettings.h"

#include <utility>

namespace {

// Delays for MainQueue::postAfter, so opening settings and asking again happen after the caller
// has returned.
constexpr double settingsAfterRefusalDelay = 0.25;  // seconds
constexpr double reRequestAfterResetDelay = 0.2;    // seconds

}  // namespace

PermissionManager::PermissionManager(PermissionServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
  refreshPermissions();
}

PermissionManager::~PermissionManager() = default;

void PermissionManager::setHasScreenPermission(bool granted) {
  hasScreenPermission_ = granted;
  emit hasScreenPermissionChanged();
}

void PermissionManager::setGuideFeedbackMessage(const QString& message) {
  guideFeedbackMessage_ = message;
  emit guideFeedbackMessageChanged();
}

void PermissionManager::setVoiceInput(VoiceInput input) {
  // Linux asks no permission per application: any client that the sound
  // server accepts may record. Without a server or an input nothing can be
  // recorded until the user acts, which counts as refused; "not determined"
  // never comes back, as there is nobody to ask.
  voiceInput_ = input;
  micStatus_ = input == VoiceInput::available ? MicrophoneAuthorization::authorized : MicrophoneAuthorization::denied;
  // This one signal also notifies microphoneUnavailableReason, which shares it, so voiceInput_
  // must be set before the emit.
  emit micStatusChanged();
}

QString PermissionManager::microphoneUnavailableReason() const { return PermissionTexts::voiceUnavailable(voiceInput_); }

void PermissionManager::setScreenProbe(const DisplayServerAccess& access, bool testCaptureFailed) {
  screenAccess_ = access;
  testCaptureFailed_ = testCaptureFailed;
  emit screenUnavailableReasonChanged();
}

QString PermissionManager::screenUnavailableReason() const {
  // A failed test capture outranks the display's reason. verifyScreenPermissionDeep only sets it
  // when the display did answer.
  return testCaptureFailed_ ? PermissionTexts::testCaptureFailed() : PermissionTexts::screenUnavailable(screenAccess_);
}

void PermissionManager::refreshPermissions() {
  if (preflightScreenCapture()) setHasScreenPermission(true);
  setVoiceInput(services_.sound->voiceInput());
}

bool PermissionManager::preflightScreenCapture() {
  const DisplayServerAccess access = services_.display->probe();
  // Passing false clears an earlier failed test capture, so a quick probe replaces the deep
  // probe's reason.
  setScreenProbe(access, false);
  return access.isReachable();
}

void PermissionManager::verifyScreenPermissionDeep(ResultHandler onResult) {
  // The service pointers are copied into the task, so the queue never reads through this. Only the
  // posted part touches the object, on the main thread.
  probes_.async([this, display = services_.display, capture = services_.capture, onResult = std::move(onResult)] {
    const DisplayServerAccess access = display->probe();
    // The test picture is only tried when the display answers; an unreachable display costs no
    // capture attempt.
    const bool captured = access.isReachable() && canCaptureTestImage(*capture);
    MainQueue::post(this, [this, access, captured, onResult] {
      // Example: the display answers but the picture fails, giving testCaptureFailed true and
      // permission false. With no display both are false, and the display's reason is shown.
      setScreenProbe(access, access.isReachable() && !captured);
      setHasScreenPermission(captured);
      if (onResult) onResult(captured);
    });
  });
}

bool PermissionManager::requestScreenCapture() {
  // Asking is the same probe as preflight, so a refusal leaves the flag as it was.
  const bool granted = preflightScreenCapture();
  if (granted) setHasScreenPermission(true);
  return granted;
}

void PermissionManager::requestAndOpenScreenSettings() {
  if (requestScreenCapture()) return;
  // The deferred call checks the reason again, so a missing display ends in a feedback message
  // rather than a panel.
  MainQueue::postAfter(settingsAfterRefusalDelay, this, [this] { openScreenCaptureSystemSettings(); });
}

bool PermissionManager::openScreenCaptureSystemSettings() {
  // No settings panel brings back a display that is missing or silent: say
  // what stands in the way instead.
  if (const QString reason = screenUnavailableReason(); !reason.isEmpty()) {
    setGuideFeedbackMessage(reason);
    return false;
  }
  // Reached only when the latest probe found nothing in the way.
  if (services_.settings->open(DesktopSettings::Panel::privacy)) return true;
  setGuideFeedbackMessage(PermissionTexts::noScreenSettings());
  return false;
}

void PermissionManager::requestMicrophonePermission(ResultHandler onResult) {
  probes_.async([this, sound = services_.sound, onResult = std::move(onResult)] {
    const VoiceInput input = sound->voiceInput();
    MainQueue::post(this, [this, input, onResult] {
      setVoiceInput(input);
      const bool ready = input == VoiceInput::available;
      // The settings are asked for before onResult runs, and onResult may be empty.
      if (!ready) openMicrophoneSystemSettings();
      if (onResult) onResult(ready);
    });
  });
}

bool PermissionManager::openMicrophoneSystemSettings() {
  if (services_.settings->open(DesktopSettings::Panel::sound)) return true;
  setGuideFeedbackMessage(PermissionTexts::noSoundSettings());
  return false;
}

void PermissionManager::clearStaleScreenPermissionOnce() {}

void PermissionManager::resetStalePermissionAndReRequest() {
  // The flag drops at once. The later re-ask raises it again only if the display answers;
  // otherwise it goes down the settings path.
  setHasScreenPermission(false);
  setGuideFeedbackMessage(PermissionTexts::nothingToReset());
  MainQueue::postAfter(reRequestAfterResetDelay, this, [this] {
    if (!requestScreenCapture()) openScreenCaptureSystemSettings();
  });
}

void PermissionManager::relaunchApp() {
  // Without a successor, ending this instance would leave the user with no
  // program at all: it keeps running and says so.
  if (!services_.relauncher->launchSuccessorAfterExit()) {
    setGuideFeedbackMessage(PermissionTexts::relaunchImpossible());
    return;
  }
  // Ending is posted rather than done inline, so the caller's handler returns first. The task
  // holds the relauncher pointer, not this.
  MainQueue::post(this, [relauncher = services_.relauncher] { relauncher->terminate(); });
}
