/*
 * Holds the recording's sound switches, gains, listening volume, speaker volume and meters,
 * publishing each write and then pushing its effect to the engine, the settings store or the
 * speakers. Stored gains are loaded through their settings at construction and go through the same
 * setters as the user's writes. Turning the microphone on waits for the permission answer before
 * any state changes, and both switches end by emitting a notice.
 */
#include "model/audio/AudioInputsModel.h"

#include "audio/AudioIsolation.h"
#include "capture/engine/RecordingEngine.h"
#include "core/Localization.h"
#include "core/Setting.h"
#include "model/MasterClockRules.h"
#include "model/services/PermissionManager.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A stored recording gain is taken from silence to twice the level. A write
// is stored as it is: the engine owns the limits of what it is handed.
std::optional<double> gain(const double& stored) {
  // The negated test also rejects NaN, which fails both comparisons; for example 2.5 or -0.1 gives
  // none, while 2 is taken.
  if (!(stored >= 0 && stored <= 2)) return std::nullopt;
  return stored;
}
// The fallbacks seed the member gains before any stored value is read.
const Setting<double> systemVolumeSetting{"Brivora.recordingSystemVolume", 1.0, gain};
const Setting<double> micVolumeSetting{"Brivora.recordingMicVolume", 1.15, gain};
constexpr double switchNoticeSeconds = 3.4;

}  // namespace

AudioInputsModel::AudioInputsModel(RecordingEngine& engine, SettingsStore& settings, SpeakerVolume& speaker,
                                   MicrophoneDevices& microphones, PermissionManager& permissions,
                                   IsolatedWindow isolatedWindow, QObject* parent)
    : QObject(parent),
      engine_(engine),
      settings_(settings),
      speakerControl_(speaker),
      microphones_(microphones),
      permissions_(permissions),
      isolatedWindow_(std::move(isolatedWindow)),
      recordingSystemVolume_(systemVolumeSetting.fallback),
      recordingMicVolume_(micVolumeSetting.fallback) {
  // Each gain that loads runs its full setter, which saves it back and syncs the engine, so the
  // isolated-window callback can be called during construction.
  restoreStoredGains();
  speakerVolume_ = speakerControl_.getVolume();
  availableMics_ = MicrophoneCapturer::availableMicrophones(microphones_);
}

void AudioInputsModel::restoreStoredGains() {
  // Out of range, a stored gain is left where it is and the default holds.
  if (const auto stored = systemVolumeSetting.load(settings_)) setRecordingSystemVolume(*stored);
  if (const auto stored = micVolumeSetting.load(settings_)) setRecordingMicVolume(*stored);
}

void AudioInputsModel::setRecordingSystemVolume(double value) {
  publish(this, recordingSystemVolume_, value, &AudioInputsModel::recordingSystemVolumeChanged);
  // Stored without the gain rule: a write of 2.5 is saved, then refused at the next load, so the
  // 1.0 default holds.
  settings_.setDouble(systemVolumeSetting.key(), value);
  syncAudioVolumesAndIsolation();
}

void AudioInputsModel::setRecordingMicVolume(double value) {
  publish(this, recordingMicVolume_, value, &AudioInputsModel::recordingMicVolumeChanged);
  settings_.setDouble(micVolumeSetting.key(), value);
  syncAudioVolumesAndIsolation();
}

void AudioInputsModel::setLectureListenVolume(double value) {
  publish(this, lectureListenVolume_, value, &AudioInputsModel::lectureListenVolumeChanged);
  syncAudioVolumesAndIsolation();
}

void AudioInputsModel::setSpeakerVolume(double volume) {
  // For example 1.3 becomes 1.0; the model is published before the device is set.
  const double clamped = std::clamp(volume, 0.0, 1.0);
  storeSpeakerVolume(clamped);
  speakerControl_.setVolume(static_cast<float>(clamped));
}

void AudioInputsModel::toggleSystemAudio() {
  setIsSystemAudioEnabled(!isSystemAudioEnabled_);
  // Published first so the switched-off signal and the engine see the new state; the signal goes
  // out before configureEngineAudio.
  if (!isSystemAudioEnabled_) emit systemAudioSwitchedOff();
  configureEngineAudio();
  syncAudioVolumesAndIsolation();
  emit notice(isSystemAudioEnabled_
                  ? ::tr(u"컴퓨터 내부 소리 녹음이 켜졌습니다."_s, u"System audio recording turned on."_s)
                  : ::tr(u"컴퓨터 내부 소리 녹음이 꺼졌습니다."_s, u"System audio recording turned off."_s),
              switchNoticeSeconds);
}

void AudioInputsModel::toggleMicrophone() {
  // Switching off needs no permission and changes no volumes, only the engine's switches.
  if (isMicEnabled_) {
    setIsMicEnabled(false);
    configureEngineAudio();
    emit notice(::tr(u"내 마이크가 꺼졌습니다 (수업 소리만 깔끔하게 녹음됩니다)."_s,
                     u"Microphone turned off (only the system audio is recorded)."_s),
                switchNoticeSeconds);
    return;
  }
  permissions_.requestMicrophonePermission([part = QPointer<AudioInputsModel>(this)](bool granted) {
    // The answer arrives later; the QPointer drops it if the model was destroyed meanwhile.
    if (!part) return;
    // Refused, isMicEnabled stays false and the engine is not reconfigured.
    if (!granted) {
      emit part->microphoneRefused();
      // Linux has no microphone permission to allow: say what is missing.
      emit part->notice(part->permissions_.microphoneUnavailableReason(), switchNoticeSeconds);
      return;
    }
    // The device list is read again before enabling, then the engine gets the switches and the
    // volumes.
    part->refreshAvailableMics();
    emit part->microphoneAllowed();
    part->setIsMicEnabled(true);
    part->configureEngineAudio();
    part->syncAudioVolumesAndIsolation();
    emit part->notice(::tr(u"내 마이크 음성 녹음이 켜졌습니다."_s, u"Microphone recording turned on."_s),
                      switchNoticeSeconds);
  });
}

void AudioInputsModel::selectMicrophone(const std::optional<QString>& id) {
  setSelectedMicID(id);
  // While the microphone is off, the choice is only remembered; toggleMicrophone hands it to the
  // engine when it turns on.
  if (isMicEnabled_) configureEngineAudio();
}

bool AudioInputsModel::isLectureSpeakerIsolated() const {
  // Compared as the engine receives the volume, so the label says what the
  // isolator actually decides.
  return isolatedWindow_() && static_cast<float>(lectureListenVolume_) < AudioIsolation::listenVolumeThreshold &&
         isSystemAudioEnabled_;
}

void AudioInputsModel::configureEngineAudio() {
  engine_.configureAudio(isSystemAudioEnabled_, isMicEnabled_, selectedMicID_);
}

void AudioInputsModel::syncAudioVolumesAndIsolation() {
  std::optional<int32_t> isolatePID;
  std::optional<QString> isolateApplicationId;
  // Without an isolated window both ids stay empty and are handed to the engine as none.
  if (const auto window = isolatedWindow_()) {
    isolatePID = window->ownerPID;
    isolateApplicationId = window->applicationId;
  }
  // Unclamped: the engine owns the limits.
  engine_.configureVolumesAndIsolation(static_cast<float>(recordingSystemVolume_),
                                       static_cast<float>(recordingMicVolume_), isolatePID, isolateApplicationId,
                                       static_cast<float>(lectureListenVolume_));
}

// Publishes unconditionally, notifying even when the device reading is unchanged.
void AudioInputsModel::refreshSpeakerVolume() { storeSpeakerVolume(speakerControl_.getVolume()); }

void AudioInputsModel::refreshAvailableMics() {
  setAvailableMics(MicrophoneCapturer::availableMicrophones(microphones_));
}

void AudioInputsModel::mirrorSpeakerVolume() {
  const double volume = speakerControl_.getVolume();
  // Only a gap above the tolerance is mirrored, so read-back jitter causes no notification.
  if (std::abs(volume - speakerVolume_) > MasterClockRules::speakerVolumeTolerance) storeSpeakerVolume(volume);
}
