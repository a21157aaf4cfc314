#pragma once

#include "audio/FloatRingBuffer.h"
#include "audio/MicrophoneSource.h"
#include "core/SerialQueue.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <span>

class MicrophoneDevices;
class MicrophoneStream;
struct MeterReading;

// A microphone as the user picks it.
struct MicrophoneDevice {
  QString uniqueID;
  QString name;

  bool operator==(const MicrophoneDevice&) const = default;
};

// Records one microphone as 48 kHz mono float into its ring, which the
// recording mix reads, and reports the level at most every 0.045 s on the
// main thread. Create it on the main thread; its methods may then be called
// from any thread: starts and stops run one after another on the session
// queue, samples arrive on the sample queue.
class MicrophoneCapturer : public QObject, public MicrophoneSource {
 public:
  // Seconds on a monotonic clock.
  using Clock = std::function<double()>;

  // Without a clock, the steady clock.
  explicit MicrophoneCapturer(MicrophoneDevices& devices, Clock clock = {});
  ~MicrophoneCapturer() override;

  // The server's inputs that are microphones, in its order; the monitors of
  // its outputs replay sound the recording has already.
  static std::vector<MicrophoneDevice> availableMicrophones(MicrophoneDevices& devices);

  // An id that names no microphone means the server's default one.
  void start(const std::optional<QString>& deviceID) override;
  void stop() override;
  bool isRunning() const override { return isRunning_; }
  FloatRingBuffer& ringBuffer() override { return ringBuffer_; }
  void setMeterGain(float gain) override { uiGainScale_ = gain; }
  void setMeterHandler(MeterHandler handler) override;

 private:
  // On the session queue.
  void startSession(const std::optional<QString>& deviceID);
  void stopSession();
  // On the sample queue.
  void receive(std::span<const float> samples);
  void report(MeterReading reading);

  MicrophoneDevices& devices_;
  const Clock clock_;
  FloatRingBuffer ringBuffer_;
  std::atomic<float> uiGainScale_ = 1.0f;
  std::atomic<bool> isRunning_ = false;
  std::mutex handlerLock_;
  MeterHandler onLevelUpdate_;                // guarded by handlerLock_
  double lastUIUpdateTime_ = 0.0;             // sample queue only
  std::unique_ptr<MicrophoneStream> stream_;  // session queue only
  // Last, so that their threads end before the state their tasks touch.
  SerialQueue sampleQueue_{"com.brivora.mic.sample"};
  SerialQueue sessionQueue_{"com.brivora.mic.session"};
};
