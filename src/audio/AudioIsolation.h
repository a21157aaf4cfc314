#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class ClockBridge;

// Records one application at full level while the user hears it at the
// listening volume. The recording mix reads the bridge while active, once
// for every block of system audio, which sets the pace.
class AudioIsolation {
 public:
  // Isolation is wanted only below this listening volume: at or above it the
  // speakers play the application at (almost) full level anyway.
  static constexpr float listenVolumeThreshold = 0.995f;

  virtual ~AudioIsolation() = default;

  // Decides whether to isolate the application of the recorded window.
  virtual void updateConfiguration(std::optional<int32_t> ownerPID, const std::optional<QString>& applicationId,
                                   float listenVolume, bool systemAudioEnabled) = 0;
  virtual void stop() = 0;
  // Readable from the writer queue without waiting.
  virtual bool isActive() const = 0;
  virtual ClockBridge& recordingBridge() = 0;
};
