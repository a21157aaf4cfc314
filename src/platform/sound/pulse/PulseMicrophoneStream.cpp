/*
 * Records one source as 48 kHz mono float on the connection set up by PulseRecordStream and passes
 * each block to the caller's handler on a SerialQueue. Blocks are read on the loop's thread,
 * copied out of libpulse's buffer and posted to the queue. Each posted task holds the shared
 * Delivery, whose gate lets stop() cut off blocks still waiting.
 */
#include "platform/sound/pulse/PulseMicrophoneStream.h"

#include "core/Localization.h"
#include "core/SerialQueue.h"
#include "platform/sound/pulse/PulseConnection.h"

#include <pulse/pulseaudio.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t sampleRate = 48'000;
constexpr pa_usec_t fragmentUsec = 10'000;
constexpr std::chrono::milliseconds startLimit(2000);

}  // namespace

PulseMicrophoneStream::PulseMicrophoneStream(QString server, QString deviceID, SerialQueue& queue,
                                             MicrophoneDevices::SampleHandler onSamples)
    : PulseRecordStream(std::move(server), QStringLiteral("microphone stream")),
      deviceID_(std::move(deviceID)),
      queue_(queue),
      delivery_(std::make_shared<Delivery>(std::move(onSamples))) {}

PulseMicrophoneStream::~PulseMicrophoneStream() { stop(); }

bool PulseMicrophoneStream::start(QString& error) { return startOnce(error); }

void PulseMicrophoneStream::stop() {
  // Closing before the release means that once stop() returns no queued block reaches the handler,
  // and one already running has finished.
  delivery_->gate.close();
  release();
}

bool PulseMicrophoneStream::openRecording(QString& error) {
  PulseConnection::Lock lock(*connection_);
  // The device fills %1 here, leaving %2 for each reason below.
  const QString cannotRecord = QStringLiteral("Cannot record the microphone %1: %2").arg(deviceID_);
  const pa_sample_spec format{PA_SAMPLE_FLOAT32LE, sampleRate, 1};
  pa_channel_map mono;
  pa_channel_map_init_mono(&mono);
  stream_ = pa_stream_new(connection_->context(), AppBrand::fullName.toUtf8().constData(), &format, &mono);
  if (!stream_) {
    error = cannotRecord.arg(connection_->lastError());
    return false;
  }
  pa_stream_set_state_callback(
      stream_, [](pa_stream*, void* connection) { static_cast<PulseConnection*>(connection)->signal(); },
      connection_.get());
  pa_stream_set_read_callback(
      stream_, [](pa_stream*, size_t, void* self) { static_cast<PulseMicrophoneStream*>(self)->readAvailable(); },
      this);
  // Small fragments keep the delay from the microphone into the mix short.
  const pa_buffer_attr buffering = PulseConnection::recordBuffering(fragmentUsec, format);
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
  // The device id is the source's name; PA_STREAM_DONT_MOVE keeps the recording on that source.
  if (pa_stream_connect_record(stream_, deviceID_.toUtf8().constData(), &buffering, flags) < 0) {
    error = cannotRecord.arg(connection_->lastError());
    return false;
  }
  QString reason;
  // Blocks for up to two seconds, with the loop's lock given up during the wait.
  if (!connection_->waitUntilReady(stream_, startLimit, reason)) {
    error = cannotRecord.arg(reason);
    return false;
  }
  return true;
}

void PulseMicrophoneStream::releaseRecording() { PulseConnection::releaseStream(stream_); }

void PulseMicrophoneStream::readAvailable() {
  for (;;) {
    const void* samples = nullptr;
    size_t bytes = 0;
    if (pa_stream_peek(stream_, &samples, &bytes) < 0 || bytes == 0) return;
    // Zero-filled: a hole (no samples) stays silence of its length.
    std::vector<float> block(bytes / sizeof(float));
    if (samples) std::memcpy(block.data(), samples, block.size() * sizeof(float));
    // Dropped right after the copy, since the peeked pointer is only valid until then.
    pa_stream_drop(stream_);
    // The task owns its block and a reference to Delivery, so it can run after stop(); the closed
    // gate then passes nothing on.
    queue_.async(
        [delivery = delivery_, block = std::move(block)] { delivery->gate.pass([&] { delivery->onSamples(block); }); });
  }
}
