#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class FloatRingBuffer;

// Records one application at full level while the user hears it at the
// listening volume. The recording mix reads the two rings while active.
class AudioIsolation {
 public:
  // Isolation is wanted only below this listening volume: at or above it the
  // speakers play the application at (almost) full level anyway.
  static constexpr float listenVolumeThreshold = 0.995f;

  virtual ~AudioIsolation() = default;

  // Decides whether to isolate the application of the recorded window.
  virtual void updateConfiguration(std::optional<int32_t> ownerPID, const std::optional<QString>& bundleID,
                                   float listenVolume, bool systemAudioEnabled) = 0;
  virtual void stop() = 0;
  // Readable from the writer queue without waiting.
  virtual bool isActive() const = 0;
  virtual FloatRingBuffer& recLeftRing() = 0;
  virtual FloatRingBuffer& recRightRing() = 0;
};
