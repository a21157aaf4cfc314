#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class FloatRingBuffer;

// The chosen microphone, captured as 48 kHz mono float into a ring that the
// recording mix reads. Every method may be called from any thread.
class MicrophoneSource {
 public:
  // Level and bar heights, delivered on the main thread.
  using MeterHandler = std::function<void(float level, const std::vector<double>& bars)>;

  virtual ~MicrophoneSource() = default;

  // Starts on the device (none: the default one); a running capture is
  // rebuilt for that device.
  virtual void start(const std::optional<QString>& deviceID) = 0;
  // Stops and shows the idle meter.
  virtual void stop() = 0;
  virtual bool isRunning() const = 0;
  virtual FloatRingBuffer& ringBuffer() = 0;
  // Gain the microphone meter is drawn with (the recording volume).
  virtual void setMeterGain(float gain) = 0;
  virtual void setMeterHandler(MeterHandler handler) = 0;
};
