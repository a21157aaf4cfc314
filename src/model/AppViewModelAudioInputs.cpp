// The recording inputs (system audio, microphone, their gains, speaker
// volume) and the control bar's drawers and collapse.
#include "model/AppViewModel.h"

#include "audio/AudioIsolation.h"
#include "audio/SystemSpeakerVolumeController.h"
#include "capture/engine/RecordingEngine.h"
#include "core/SettingsStore.h"
#include "model/services/PermissionManager.h"
#include "model/startup/StartupGateModel.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Opening a drawer closes any other; the shell re-fits the bar after each change.
void toggleDrawer(AppViewModel& model, ControlDrawerMode drawer) {
  // Toggling the open drawer closes it; toggling any other drawer replaces the one that is open.
  // For example, with the microphone drawer open, toggling the mixer leaves only the mixer open.
  // The shell's callback, despite its name, runs after every drawer change.
  model.setActiveDrawer(model.activeDrawer() == drawer ? ControlDrawerMode::none : drawer);
  if (model.onRequestToggleAudioMixerWindow) model.onRequestToggleAudioMixerWindow();
}

}  // namespace

// The new gain is published, then saved, then sent to the engine together with the isolation.
void AppViewModel::setRecordingSystemVolume(double value) {
  publish(recordingSystemVolume_, value, &AppViewModel::recordingSystemVolumeChanged);
  SettingsStore::shared().setDouble(QStringLiteral("Brivora.recordingSystemVolume"), value);
  syncAudioVolumesAndIsolation();
}

void AppViewModel::setRecordingMicVolume(double value) {
  publish(recordingMicVolume_, value, &AppViewModel::recordingMicVolumeChanged);
  SettingsStore::shared().setDouble(QStringLiteral("Brivora.recordingMicVolume"), value);
  syncAudioVolumesAndIsolation();
}

void AppViewModel::toggleSystemAudio() {
  setIsSystemAudioEnabled(!isSystemAudioEnabled_);
  // The sound trigger listens to the system audio.
  if (!isSystemAudioEnabled_ && isAISoundAutoArmed_) setIsAISoundAutoArmed(false);
  // The engine receives the full set of flags each time, not just the one that changed.
  engine_.configureAudio(isSystemAudioEnabled_, isMicEnabled_, selectedMicID_);
  syncAudioVolumesAndIsolation();
  showToast(isSystemAudioEnabled_
                ? ::tr(u"컴퓨터 내부 소리 녹음이 켜졌습니다."_s, u"System audio recording turned on."_s)
                : ::tr(u"컴퓨터 내부 소리 녹음이 꺼졌습니다."_s, u"System audio recording turned off."_s));
}

void AppViewModel::toggleMicrophone() {
  // Turning the microphone off needs no permission, so it is done at once and skips the isolation
  // sync.
  if (isMicEnabled_) {
    setIsMicEnabled(false);
    engine_.configureAudio(isSystemAudioEnabled_, false, selectedMicID_);
    showToast(::tr(u"내 마이크가 꺼졌습니다 (수업 소리만 깔끔하게 녹음됩니다)."_s,
                   u"Microphone turned off (only the system audio is recorded)."_s));
    return;
  }
  // Turning the microphone on waits for the permission answer; the QPointer drops an answer that
  // arrives after the model is gone.
  permissionManager_->requestMicrophonePermission([model = QPointer<AppViewModel>(this)](bool granted) {
    if (!model) return;
    if (!granted) {
      model->startupGate_->setShowPermissionGuide(true);
      if (model->onRequestOpenPermissionWindow) model->onRequestOpenPermissionWindow();
      // Linux has no microphone permission to allow: say what is missing.
      model->showToast(model->permissionManager_->microphoneUnavailableReason());
      return;
    }
    // The device list and displays are refreshed before the microphone is enabled; the engine then
    // gets the stored selectedMicID_.
    model->setAvailableMics(MicrophoneCapturer::availableMicrophones(model->microphones_));
    model->refreshAvailableDisplays();
    model->setIsMicEnabled(true);
    model->engine_.configureAudio(model->isSystemAudioEnabled_, true, model->selectedMicID_);
    model->syncAudioVolumesAndIsolation();
    model->showToast(::tr(u"내 마이크 음성 녹음이 켜졌습니다."_s, u"Microphone recording turned on."_s));
  });
}

void AppViewModel::selectMicrophone(const std::optional<QString>& id) {
  setSelectedMicID(id);
  // While the microphone is off, only the choice is stored; the engine receives it the next time
  // the microphone is turned on.
  if (isMicEnabled_) engine_.configureAudio(isSystemAudioEnabled_, true, id);
}

void AppViewModel::setSpeakerVolume(double volume) {
  // For example, 1.3 is stored and sent as 1.0, and −0.2 as 0.0.
  const double clamped = std::clamp(volume, 0.0, 1.0);
  storeSpeakerVolume(clamped);
  speakerControl_->setVolume(static_cast<float>(clamped));
}

bool AppViewModel::isLectureSpeakerIsolated() const {
  // Compared as the engine receives the volume, so the label says what the
  // isolator actually decides.
  return targetMode_ == CaptureTargetMode::window && selectedWindow_ &&
         static_cast<float>(lectureListenVolume_) < AudioIsolation::listenVolumeThreshold && isSystemAudioEnabled_;
}

void AppViewModel::toggleAudioMixerWindow() { toggleDrawer(*this, ControlDrawerMode::audioMixer); }
void AppViewModel::toggleMicrophoneDrawer() { toggleDrawer(*this, ControlDrawerMode::microphone); }
void AppViewModel::toggleLiveDrawer() { toggleDrawer(*this, ControlDrawerMode::liveStream); }
void AppViewModel::togglePresentationDrawer() { toggleDrawer(*this, ControlDrawerMode::presentation); }

void AppViewModel::setRecordingBarCollapsed(bool collapsed) {
  // The setting is written only on a real change, but collapsing always closes an open drawer,
  // even when the bar was already collapsed.
  if (collapsed != isRecordingBarCollapsed_) {
    setIsRecordingBarCollapsed(collapsed);
    SettingsStore::shared().setBool(QStringLiteral("Brivora.controlBarCollapsed"), collapsed);
  }
  if (collapsed && activeDrawer_ != ControlDrawerMode::none) setActiveDrawer(ControlDrawerMode::none);
}

