// Persisted properties: each write stores its value at once, and the visual
// options follow the live settings, the watermark and the shield.
#include "model/AppViewModel.h"

#include "capture/engine/RecordingEngine.h"
#include "core/SettingsStore.h"
#include "model/StreamKeyring.h"
#include "model/preferences/PreferencesModel.h"
#include "overlay/presentation/PresentationOverlayController.h"

namespace {
// Every setter below writes through this one shared store.
SettingsStore& settings() { return SettingsStore::shared(); }
}  // namespace

// The value is published and written to the settings store straight away. The engine's volumes and
// isolation are then pushed again with it.
void AppViewModel::setRecordingSystemVolume(double value) {
  publish(recordingSystemVolume_, value, &AppViewModel::recordingSystemVolumeChanged);
  settings().setDouble(QStringLiteral("Brivora.recordingSystemVolume"), value);
  syncAudioVolumesAndIsolation();
}

void AppViewModel::setRecordingMicVolume(double value) {
  publish(recordingMicVolume_, value, &AppViewModel::recordingMicVolumeChanged);
  settings().setDouble(QStringLiteral("Brivora.recordingMicVolume"), value);
  syncAudioVolumesAndIsolation();
}

void AppViewModel::setLiveConfig(const LiveStreamConfig& value) {
  // The old config is kept so the keyring can compare the previous stream keys with the new ones.
  const LiveStreamConfig before = liveConfig_;
  publish(liveConfig_, value, &AppViewModel::liveConfigChanged);
  saveLiveStreamConfig(before);
  syncLiveVisualOptions();
}

void AppViewModel::setIsPrivacyShieldActive(bool value) {
  publish(isPrivacyShieldActive_, value, &AppViewModel::isPrivacyShieldActiveChanged);
  syncLiveVisualOptions();
}

void AppViewModel::saveLiveStreamConfig(const LiveStreamConfig& before) {
  // When keep reports failure, the settings are still written below, with blanked keys.
  if (!streamKeys_->keep(before, liveConfig_)) {
    // Without this the key would silently be gone at the next launch.
    showToast(::tr("스트림 키를 키링에 저장하지 못했습니다. 다음 실행 때 다시 입력해 주세요.",
                   "The stream key could not be saved in the keyring; enter it again after the next launch."),
              4.5);
  }
  writeLiveSettingsValue();
}

// Stream keys live in the keyring only; the settings file gets blanks.
void AppViewModel::writeLiveSettingsValue() {
  // A copy is blanked, so liveConfig_ in memory keeps its keys for the running session.
  LiveStreamConfig blanked = liveConfig_;
  blanked.primaryStreamKey.clear();
  blanked.secondaryStreamKey.clear();
  settings().setData(liveConfigStorageKey_, blanked.encoded());
}

void AppViewModel::syncLiveVisualOptions() {
  // The whole option set is rebuilt from the current fields on every call. A change to one source
  // therefore resends every option to the engine, including the watermark and the capturable
  // annotation windows.
  RecordingEngine::VisualOptions options;
  options.privacyShieldOn = isPrivacyShieldActive_;
  options.muteAudioDuringShield = liveConfig_.muteAudioDuringShield;
  options.shieldTitle = liveConfig_.privacyShieldTitle;
  options.shieldSubtitle = liveConfig_.privacyShieldSubtitle;
  options.webcamEnabled = isWebcamPIPEnabled_;
  options.webcamCorner = liveConfig_.webcamCorner;
  options.webcamSizeFraction = liveConfig_.webcamSizeFraction;
  options.watermarkConfig = preferences_->watermarkConfig();
  options.capturableAnnotationWindowIDs = presentationOverlay_->capturableCanvasWindowIDs();
  engine_.updateLiveVisualOptions(options);
}
