/*
 * Captures one microphone into the ring that the recording mix reads and posts meter readings to
 * the main thread. start and stop only queue work on the session queue, so sessions change
 * strictly one after another: startSession drops the old stream and empties the ring before
 * choosing a device, and stopSession also posts an idle meter. The device's stream calls receive
 * on the sample queue, which writes every block to the ring and, at most once per meterInterval,
 * measures that block for the meter; report hands the reading to the main thread, where the
 * current handler is read under handlerLock_.
 */
#include "audio/MicrophoneCapturer.h"

#include "audio/PCMAudioMixer.h"
#include "core/MainQueue.h"
#include "platform/sound/MicrophoneDevices.h"

#include <QDebug>

#include <algorithm>
#include <chrono>

namespace {

// Seconds between meter reports: with 10 ms blocks, a report at 0.00 s skips the blocks at 0.01 to
// 0.04 and the next report comes at 0.05, so every fifth block is measured.
constexpr double meterInterval = 0.045;
constexpr int meterBarCount = 16;

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::vector<MicrophoneDevice> microphonesOf(const AudioInputList& inputs) {
  std::vector<MicrophoneDevice> microphones;
  for (const AudioInputDevice& input : inputs.devices)
    if (!input.isMonitor) microphones.push_back({input.id, input.name});
  return microphones;
}

// The requested microphone, else the server's default input when that is a
// microphone; none when neither is.
std::optional<QString> chosenDevice(const AudioInputList& inputs, const std::optional<QString>& requested) {
  const std::vector<MicrophoneDevice> microphones = microphonesOf(inputs);
  // An absent id is never listed, and a present one must equal a microphone's uniqueID exactly, so
  // a requested monitor falls back to the default input, and a default that is a monitor gives no
  // device at all.
  const auto listed = [&](const std::optional<QString>& id) {
    return id && std::any_of(microphones.begin(), microphones.end(),
                             [&](const MicrophoneDevice& microphone) { return microphone.uniqueID == *id; });
  };
  if (listed(requested)) return requested;
  if (listed(inputs.defaultID)) return inputs.defaultID;
  return std::nullopt;
}

}  // namespace

// An empty Clock is replaced by the steady clock, so clock_ is always callable in receive.
MicrophoneCapturer::MicrophoneCapturer(MicrophoneDevices& devices, Clock clock)
    : devices_(devices), clock_(clock ? std::move(clock) : steadySeconds) {}

MicrophoneCapturer::~MicrophoneCapturer() {
  // The stream delivers on the sample queue: end it before the queues go.
  sessionQueue_.sync([this] { stream_.reset(); });
}

std::vector<MicrophoneDevice> MicrophoneCapturer::availableMicrophones(MicrophoneDevices& devices) {
  return microphonesOf(devices.inputs());
}

void MicrophoneCapturer::start(const std::optional<QString>& deviceID) {
  sessionQueue_.async([this, deviceID] { startSession(deviceID); });
}

void MicrophoneCapturer::stop() {
  sessionQueue_.async([this] { stopSession(); });
}

void MicrophoneCapturer::setMeterHandler(MeterHandler handler) {
  std::lock_guard lock(handlerLock_);
  onLevelUpdate_ = std::move(handler);
}

void MicrophoneCapturer::startSession(const std::optional<QString>& deviceID) {
  // The old stream goes first, so a start that finds no device or fails to start leaves nothing
  // capturing and isRunning_ false.
  stream_.reset();
  // Emptied even when no new capture starts: a new session never replays
  // the old microphone.
  ringBuffer_.reset();
  const std::optional<QString> device = chosenDevice(devices_.inputs(), deviceID);
  if (!device) {
    isRunning_ = false;
    return;
  }
  auto stream =
      devices_.createStream(*device, sampleQueue_, [this](std::span<const float> samples) { receive(samples); });
  QString error;
  if (!stream->start(error)) {
    qInfo() << "microphone: not started:" << error;
    isRunning_ = false;
    return;
  }
  stream_ = std::move(stream);
  isRunning_ = true;
}

void MicrophoneCapturer::stopSession() {
  stream_.reset();
  isRunning_ = false;
  ringBuffer_.reset();
  report(MeterReading::idle(meterBarCount));
}

void MicrophoneCapturer::receive(std::span<const float> samples) {
  // Empty blocks neither reach the ring nor move the meter's pacing.
  if (samples.empty()) return;
  ringBuffer_.write(samples);
  const double now = clock_();
  if (now - lastUIUpdateTime_ < meterInterval) return;
  lastUIUpdateTime_ = now;
  // Only the newest block is measured, drawn with the gain last set through setMeterGain.
  report(PCMAudioMixer::computeWaveformBars(samples, meterBarCount, uiGainScale_));
}

void MicrophoneCapturer::report(MeterReading reading) {
  MainQueue::post(this, [this, reading = std::move(reading)] {
    MeterHandler handler;
    {
      std::lock_guard lock(handlerLock_);
      handler = onLevelUpdate_;
    }
    if (handler) handler(reading.level, reading.bars);
  });
}
