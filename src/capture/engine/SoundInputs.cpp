/*
 * Writes the user's sound settings into the shared options inside one change call, then brings the
 * microphone, the meter and the isolator in line with what was stored. Volumes are clamped before
 * they are stored.
 */
#include "capture/engine/SoundInputs.h"

#include "audio/AudioIsolation.h"
#include "audio/MicrophoneSource.h"
#include "capture/engine/EngineOptions.h"
#include "capture/engine/SystemSoundMeter.h"

#include <algorithm>

SoundInputs::SoundInputs(EngineOptions& options, MicrophoneSource* microphone, AudioIsolation* isolator,
                         SystemSoundMeter& systemMeter)
    : options_(options), microphone_(microphone), isolator_(isolator), systemMeter_(systemMeter) {}

void SoundInputs::configure(bool systemEnabled, bool micEnabled, const std::optional<QString>& micDeviceID) {
  struct Changed {
    bool touchMicrophone;
    float micVolume;
  };
  const Changed changed = options_.change([&](EngineOptions::Values& options) {
    // Compared with the values still held, before they are overwritten: only a switch on or off,
    // or another device, starts or stops the microphone.
    const bool touchMicrophone = micEnabled != options.micEnabled || micDeviceID != options.selectedMicDeviceID;
    options.systemAudioEnabled = systemEnabled;
    options.micEnabled = micEnabled;
    options.selectedMicDeviceID = micDeviceID;
    return Changed{touchMicrophone, options.micVolume};
  });
  // Without this the meter would keep showing the last reading after the system sound is switched
  // off.
  if (!systemEnabled) systemMeter_.showIdle();
  if (!microphone_) return;
  // The meter gain follows the stored volume on every call, even when the microphone itself is
  // left as it was.
  microphone_->setMeterGain(changed.micVolume);
  if (!changed.touchMicrophone) return;
  if (micEnabled) {
    microphone_->start(micDeviceID);
  } else {
    microphone_->stop();
  }
}

void SoundInputs::configureVolumesAndIsolation(float recordingSystemVolume, float recordingMicVolume,
                                               std::optional<int32_t> isolateOwnerPID,
                                               const std::optional<QString>& isolateApplicationId,
                                               float lectureListenVolume) {
  const float systemVolume = std::clamp(recordingSystemVolume, 0.0f, 2.0f);
  const float micVolume = std::clamp(recordingMicVolume, 0.0f, 2.0f);
  // Recording volumes may boost up to twice; the listening volume only attenuates.
  const float listenVolume = std::clamp(lectureListenVolume, 0.0f, 1.0f);
  const bool systemEnabled = options_.change([&](EngineOptions::Values& options) {
    options.systemVolume = systemVolume;
    options.micVolume = micVolume;
    return options.systemAudioEnabled;
  });
  if (microphone_) microphone_->setMeterGain(micVolume);
  // The isolator is told whether system sound is recorded, read back in the same change that
  // stored the volumes.
  if (isolator_) isolator_->updateConfiguration(isolateOwnerPID, isolateApplicationId, listenVolume, systemEnabled);
}
