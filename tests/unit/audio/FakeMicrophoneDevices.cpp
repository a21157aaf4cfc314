/*
 * Implements the microphone devices a test controls. Each createStream records a FakeStreamState
 * shared between the returned FakeStream and the test. deliver posts samples onto the capture's
 * own queue through its DeliveryGate, which stop closes, so deliveries happen only while the
 * capture is not stopped.
 */
#include "FakeMicrophoneDevices.h"

namespace {

class FakeStream : public MicrophoneStream {
 public:
  FakeStream(std::shared_ptr<FakeStreamState> state, bool starts) : state_(std::move(state)), starts_(starts) {}
  // Destroying a capture stops it, so a test sees stopped even when the capturer only drops the
  // stream.
  ~FakeStream() override { stop(); }

  // A refused start sets the error and leaves started false; the state is still listed in
  // streams().
  bool start(QString& error) override {
    if (!starts_) {
      error = QStringLiteral("refused by the test");
      return false;
    }
    state_->started = true;
    return true;
  }
  void stop() override {
    state_->gate.close();
    state_->stopped = true;
  }

 private:
  const std::shared_ptr<FakeStreamState> state_;
  const bool starts_;
};

}  // namespace

void FakeMicrophoneDevices::setInputs(AudioInputList inputs) {
  std::lock_guard lock(mutex_);
  inputs_ = std::move(inputs);
}

AudioInputList FakeMicrophoneDevices::inputs() {
  std::lock_guard lock(mutex_);
  return inputs_;
}

std::unique_ptr<MicrophoneStream> FakeMicrophoneDevices::createStream(const QString& deviceID, SerialQueue& queue,
                                                                      SampleHandler onSamples) {
  auto state = std::make_shared<FakeStreamState>();
  state->deviceID = deviceID;
  state->queue = &queue;
  state->onSamples = std::move(onSamples);
  {
    std::lock_guard lock(mutex_);
    streams_.push_back(state);
  }
  // streamsStart_ is read here at creation, so setStreamsStart affects only captures created
  // afterwards.
  return std::make_unique<FakeStream>(state, streamsStart_);
}

std::vector<std::shared_ptr<FakeStreamState>> FakeMicrophoneDevices::streams() const {
  std::lock_guard lock(mutex_);
  return streams_;
}

void FakeMicrophoneDevices::deliver(const std::shared_ptr<FakeStreamState>& stream, std::vector<float> samples,
                                    std::function<void()> beforeDelivery) {
  // The lambda holds the state by shared_ptr so it outlives the capture. beforeDelivery runs
  // inside the gate on the capture's queue, letting a test move the clock just before the handler
  // sees the block.
  stream->queue->async([stream, samples = std::move(samples), beforeDelivery = std::move(beforeDelivery)] {
    stream->gate.pass([&] {
      if (beforeDelivery) beforeDelivery();
      stream->onSamples(samples);
    });
  });
}
