// The recording inputs (system audio, microphone, speaker volume), the
// control bar's drawers and collapse, and the live and presentation options
// the control bar and the live setup window switch.
#include "model/AppViewModel.h"

#include "audio/AudioIsolation.h"
#include "audio/SystemSpeakerVolumeController.h"
#include "capture/engine/RecordingEngine.h"
#include "capture/webcam/FloatingWebcamBubbleController.h"
#include "capture/webcam/WebcamCaptureManager.h"
#include "core/SettingsStore.h"
#include "model/services/PermissionManager.h"
#include "overlay/presentation/PresentationOverlayController.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Opening a drawer closes any other; the shell re-fits the bar after each change.
void toggleDrawer(AppViewModel& model, ControlDrawerMode drawer) {
  model.setActiveDrawer(model.activeDrawer() == drawer ? ControlDrawerMode::none : drawer);
  if (model.onRequestToggleAudioMixerWindow) model.onRequestToggleAudioMixerWindow();
}

// A chosen platform brings its own ingest address; a custom one keeps what was typed.
void selectPlatform(AppViewModel& model, StreamingPlatform LiveStreamConfig::*platformField,
                    QString LiveStreamConfig::*serverURLField, StreamingPlatform platform) {
  LiveStreamConfig config = model.liveConfig();
  config.*platformField = platform;
  model.setLiveConfig(config);
  if (platform == StreamingPlatform::custom) return;
  config = model.liveConfig();
  config.*serverURLField = defaultServerURL(platform);
  model.setLiveConfig(config);
}

}  // namespace

void AppViewModel::toggleSystemAudio() {
  setIsSystemAudioEnabled(!isSystemAudioEnabled_);
  // The sound trigger listens to the system audio.
  if (!isSystemAudioEnabled_ && isAISoundAutoArmed_) setIsAISoundAutoArmed(false);
  engine_.configureAudio(isSystemAudioEnabled_, isMicEnabled_, selectedMicID_);
  syncAudioVolumesAndIsolation();
  showToast(isSystemAudioEnabled_
                ? ::tr(u"컴퓨터 내부 소리 녹음이 켜졌습니다."_s, u"System audio recording turned on."_s)
                : ::tr(u"컴퓨터 내부 소리 녹음이 꺼졌습니다."_s, u"System audio recording turned off."_s));
}

void AppViewModel::toggleMicrophone() {
  if (isMicEnabled_) {
    setIsMicEnabled(false);
    engine_.configureAudio(isSystemAudioEnabled_, false, selectedMicID_);
    showToast(::tr(u"내 마이크가 꺼졌습니다 (수업 소리만 깔끔하게 녹음됩니다)."_s,
                   u"Microphone turned off (only the system audio is recorded)."_s));
    return;
  }
  permissionManager_->requestMicrophonePermission([model = QPointer<AppViewModel>(this)](bool granted) {
    if (!model) return;
    if (!granted) {
      model->setShowPermissionGuide(true);
      if (model->onRequestOpenPermissionWindow) model->onRequestOpenPermissionWindow();
      // Linux has no microphone permission to allow: say what is missing.
      model->showToast(model->permissionManager_->microphoneUnavailableReason());
      return;
    }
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
  if (isMicEnabled_) engine_.configureAudio(isSystemAudioEnabled_, true, id);
}

void AppViewModel::setSpeakerVolume(double volume) {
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
  if (collapsed != isRecordingBarCollapsed_) {
    setIsRecordingBarCollapsed(collapsed);
    SettingsStore::shared().setBool(QStringLiteral("Brivora.controlBarCollapsed"), collapsed);
  }
  if (collapsed && activeDrawer_ != ControlDrawerMode::none) setActiveDrawer(ControlDrawerMode::none);
}

void AppViewModel::selectPrimaryPlatform(StreamingPlatform platform) {
  selectPlatform(*this, &LiveStreamConfig::primaryPlatform, &LiveStreamConfig::primaryServerURL, platform);
}

void AppViewModel::selectSecondaryPlatform(StreamingPlatform platform) {
  selectPlatform(*this, &LiveStreamConfig::secondaryPlatform, &LiveStreamConfig::secondaryServerURL, platform);
}

void AppViewModel::setWebcamCorner(WebcamCorner corner) {
  LiveStreamConfig config = liveConfig_;
  config.webcamCorner = corner;
  setLiveConfig(config);
  if (isWebcamPIPEnabled_) setWebcamBubbleVisible(true);
}

void AppViewModel::setWebcamBubbleVisible(bool visible) {
  // Without a camera there is nothing to show, and nothing was shown.
  if (WebcamFrameSource* camera = engine_.webcamManager()) {
    webcamBubble_->setVisible(visible, liveConfig_.webcamCorner, *camera);
  }
}

void AppViewModel::togglePrivacyShield() {
  setIsPrivacyShieldActive(!isPrivacyShieldActive_);
  showToast(isPrivacyShieldActive_
                ? ::tr("🙈 화면 가림 켜짐: 방송/녹화 화면이 안전하게 대기 카드로 가려졌습니다!",
                       "🙈 Privacy Shield ON: Stream is safely covered!")
                : ::tr("화면 가림 해제됨: 정상 화면이 다시 송출됩니다.", "Privacy Shield OFF: Live screen restored."));
}

void AppViewModel::toggleWebcamPIP() {
  if (isWebcamPIPEnabled_) {
    setIsWebcamPIPEnabled(false);
    setWebcamBubbleVisible(false);
    syncLiveVisualOptions();
    showToast(::tr("웹캠(PIP)이 꺼졌습니다.", "Webcam PIP turned off."));
    return;
  }
  const auto answer = [model = QPointer<AppViewModel>(this)](bool granted) {
    if (!model) return;
    if (!granted) {
      // Linux has no camera privacy setting: the camera is usable when its
      // device exists and this user may open it.
      model->showToast(::tr("카메라를 열 수 없습니다. 카메라가 연결되어 있고 이 사용자에게 사용 권한(video 그룹)이 있는지 확인해 주세요.",
                            "The camera cannot be opened. Check that a camera is connected and that your user may use it (video group)."));
      return;
    }
    model->setIsWebcamPIPEnabled(true);
    model->syncLiveVisualOptions();
    model->setWebcamBubbleVisible(true);
    model->showToast(::tr("📷 동그란 미니 웹캠(PIP)이 켜졌습니다! (드래그하여 이동 가능)", "📷 Circular Webcam PIP enabled!"));
  };
  // Only the camera manager can say whether the camera may be opened.
  if (auto* camera = dynamic_cast<WebcamCaptureManager*>(engine_.webcamManager())) {
    camera->requestCameraAccessIfNeeded(answer);
  } else {
    answer(false);
  }
}

void AppViewModel::toggleLiveDrawingPalette() {
  // The overlay publishes its own change; the engine must learn which
  // annotation windows it may capture.
  presentationOverlay_->toggleDrawingToolbar();
  syncLiveVisualOptions();
}

void AppViewModel::setClickRipple(bool enabled) {
  presentationOverlay_->setClickRippleEnabled(enabled);
  syncLiveVisualOptions();
}

void AppViewModel::setCursorHalo(bool enabled) {
  presentationOverlay_->setCursorHaloEnabled(enabled);
  syncLiveVisualOptions();
}

void AppViewModel::setKeystrokeHUD(bool enabled) {
  presentationOverlay_->setKeystrokeHUDEnabled(enabled);
  syncLiveVisualOptions();
}
