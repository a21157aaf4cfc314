#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class AudioIsolation;
class EngineOptions;
class MicrophoneSource;
class SystemSoundMeter;

// The sound inputs as the user sets them: whether the system's sound and
// the microphone are recorded, which microphone, their volumes, and the
// application whose sound is isolated. Main thread; it keeps nothing of
// its own, the options it writes are read by every queue.
class SoundInputs {
 public:
  SoundInputs(EngineOptions& options, MicrophoneSource* microphone, AudioIsolation* isolator,
              SystemSoundMeter& systemMeter);

  void configure(bool systemEnabled, bool micEnabled, const std::optional<QString>& micDeviceID);
  void configureVolumesAndIsolation(float recordingSystemVolume, float recordingMicVolume,
                                    std::optional<int32_t> isolateOwnerPID,
                                    const std::optional<QString>& isolateApplicationId, float lectureListenVolume);

 private:
  EngineOptions& options_;
  MicrophoneSource* const microphone_;
  AudioIsolation* const isolator_;
  SystemSoundMeter& systemMeter_;
};
