#pragma once

// A sound server's inputs as a test sets them, with captures that record what
// was asked of them and let the test deliver samples.
#include "core/SerialQueue.h"
#include "platform/sound/MicrophoneDevices.h"
#include "platform/sound/pulse/DeliveryGate.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// What one capture was given and did; outlives the capture.
struct FakeStreamState {
  QString deviceID;
  SerialQueue* queue = nullptr;
  MicrophoneDevices::SampleHandler onSamples;
  DeliveryGate gate;
  std::atomic<bool> started = false;
  std::atomic<bool> stopped = false;
};

class FakeMicrophoneDevices : public MicrophoneDevices {
 public:
  void setInputs(AudioInputList inputs);
  // Whether captures created from now on start.
  void setStreamsStart(bool start) { streamsStart_ = start; }

  AudioInputList inputs() override;
  std::unique_ptr<MicrophoneStream> createStream(const QString& deviceID, SerialQueue& queue,
                                                 SampleHandler onSamples) override;

  std::vector<std::shared_ptr<FakeStreamState>> streams() const;
  // Delivers a block the way a real capture does: on its queue, while it is
  // not stopped. `beforeDelivery` runs on that queue just before.
  static void deliver(const std::shared_ptr<FakeStreamState>& stream, std::vector<float> samples,
                      std::function<void()> beforeDelivery = {});

 private:
  mutable std::mutex mutex_;
  AudioInputList inputs_;
  std::vector<std::shared_ptr<FakeStreamState>> streams_;
  std::atomic<bool> streamsStart_ = true;
};
