/*
 * Opens 48 kHz stereo float streams on one named source or sink of a shared connection and
 * connects them to the given handlers. record and play each build the object, create the pa_stream
 * with the connection's lock held, install a read or write callback, connect with small buffers
 * and flags that pin the stream to its device, then wait until the server reports it ready. On any
 * failure the unique_ptr drops the half-made object, and its destructor releases the stream. The
 * callbacks run on the loop thread: readAvailable passes recorded blocks to onBlock_,
 * writeRequested lets render_ fill buffers the server grants, and both set flowed_ once data
 * moves.
 */
#include "platform/sound/pulse/PulseOwnStreams.h"

#include "core/Localization.h"
#include "platform/sound/pulse/PulseConnection.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <utility>

namespace {

constexpr uint32_t sampleRate = 48'000;
constexpr uint8_t channelCount = 2;
constexpr pa_sample_spec sampleSpec{PA_SAMPLE_FLOAT32LE, sampleRate, channelCount};
// One frame is both channels, so 8 bytes; reads and writes are cut to whole frames of this size.
constexpr size_t frameBytes = channelCount * sizeof(float);
// How long waitUntilReady waits for the server to report the stream ready.
constexpr std::chrono::milliseconds readyLimit(2000);
// Recorded blocks of 10 ms; 40 ms of playback queued ahead, topped up every
// 10 ms: short enough that the listening copy keeps up with the picture, long
// enough for a loaded machine.
constexpr pa_usec_t recordFragmentUsec = 10'000;
constexpr pa_usec_t playbackTargetUsec = 40'000;
constexpr pa_usec_t playbackRequestUsec = 10'000;

// For example, 40 ms is 1920 frames, which is 15360 bytes; 10 ms is 3840 bytes.
uint32_t bytesFor(pa_usec_t usec) { return static_cast<uint32_t>(pa_usec_to_bytes(usec, &sampleSpec)); }

}  // namespace

PulseOwnStream::PulseOwnStream(PulseConnection& connection, SoundServerControl::BlockHandler onBlock,
                               SoundServerControl::RenderHandler render)
    : connection_(connection), onBlock_(std::move(onBlock)), render_(std::move(render)) {}

PulseOwnStream::~PulseOwnStream() {
  // A stream whose create failed has no pa_stream to release.
  if (!stream_) return;
  PulseConnection::Lock lock(connection_);
  PulseConnection::releaseStream(stream_);
}

// The state is read under the lock because the loop thread changes it.
bool PulseOwnStream::isRunning() const {
  PulseConnection::Lock lock(connection_);
  return stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY;
}

std::unique_ptr<ServerAudioStream> PulseOwnStream::record(PulseConnection& connection, const QString& sourceName,
                                                          const QString& streamName,
                                                          SoundServerControl::BlockHandler onBlock, QString& error) {
  std::unique_ptr<PulseOwnStream> stream(new PulseOwnStream(connection, std::move(onBlock), {}));
  // The lock is declared after the stream, so on an early return it is released before the
  // stream's destructor takes it again.
  PulseConnection::Lock lock(connection);
  if (!stream->create(streamName)) {
    error = QStringLiteral("Cannot record %1: %2").arg(sourceName, connection.lastError());
    return nullptr;
  }
  // 4096 floats are 2048 frames, about 43 ms; the count is even, so each chunk of it stays whole
  // frames. It is filled before the stream connects, so the read callback never sees it empty.
  stream->silence_.assign(4096, 0.0f);
  // The raw pointer stays valid because the destructor releases the pa_stream, and with it this
  // callback.
  pa_stream_set_read_callback(
      stream->stream_, [](pa_stream*, size_t, void* self) { static_cast<PulseOwnStream*>(self)->readAvailable(); },
      stream.get());
  const pa_buffer_attr buffering = PulseConnection::recordBuffering(recordFragmentUsec, sampleSpec);
  const QByteArray source = sourceName.toUtf8();
  // ADJUST_LATENCY makes the server size its latency from the requested buffering; DONT_MOVE pins
  // the stream to this source.
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
  if (pa_stream_connect_record(stream->stream_, source.constData(), &buffering, flags) < 0 ||
      !stream->waitUntilReady(sourceName, error))
    return nullptr;
  return stream;
}

std::unique_ptr<ServerAudioStream> PulseOwnStream::play(PulseConnection& connection, const QString& sinkName,
                                                        const QString& streamName,
                                                        SoundServerControl::RenderHandler render, QString& error) {
  // A playback stream never records, so it gets an empty BlockHandler.
  std::unique_ptr<PulseOwnStream> stream(new PulseOwnStream(connection, {}, std::move(render)));
  PulseConnection::Lock lock(connection);
  if (!stream->create(streamName)) {
    error = QStringLiteral("Cannot play to %1: %2").arg(sinkName, connection.lastError());
    return nullptr;
  }
  pa_stream_set_write_callback(
      stream->stream_,
      [](pa_stream*, size_t bytes, void* self) { static_cast<PulseOwnStream*>(self)->writeRequested(bytes); },
      stream.get());
  pa_buffer_attr buffering{};
  // -1 leaves these sizes to the server; only the queue target of 15360 bytes and the top-up size
  // of 3840 bytes are fixed.
  buffering.maxlength = buffering.prebuf = buffering.fragsize = static_cast<uint32_t>(-1);
  buffering.tlength = bytesFor(playbackTargetUsec);
  buffering.minreq = bytesFor(playbackRequestUsec);
  // At full volume whatever the server remembers for this program: the
  // listening level is applied to the samples.
  pa_cvolume full;
  pa_cvolume_set(&full, channelCount, PA_VOLUME_NORM);
  const QByteArray sink = sinkName.toUtf8();
  const auto flags =
      static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE | PA_STREAM_START_UNMUTED);
  if (pa_stream_connect_playback(stream->stream_, sink.constData(), &buffering, flags, &full, nullptr) < 0 ||
      !stream->waitUntilReady(sinkName, error))
    return nullptr;
  return stream;
}

bool PulseOwnStream::create(const QString& name) {
  pa_proplist* properties = pa_proplist_new();
  // The ownStreamProperty marker is what playbackStreams reads back as isOwn.
  pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, AppBrand::fullName.toUtf8().constData());
  pa_proplist_sets(properties, SoundServerControl::ownStreamProperty, "1");
  pa_channel_map channels;
  pa_channel_map_init_stereo(&channels);
  stream_ =
      pa_stream_new_with_proplist(connection_.context(), name.toUtf8().constData(), &sampleSpec, &channels, properties);
  pa_proplist_free(properties);
  if (!stream_) return false;
  // Every state change wakes the connection, so waitUntilReady can recheck the state.
  pa_stream_set_state_callback(
      stream_, [](pa_stream*, void* self) { static_cast<PulseOwnStream*>(self)->connection_.signal(); }, this);
  return true;
}

bool PulseOwnStream::waitUntilReady(const QString& device, QString& error) {
  QString reason;
  if (connection_.waitUntilReady(stream_, readyLimit, reason)) return true;
  error = QStringLiteral("The sound server did not open a stream on %1: %2").arg(device, reason);
  return false;
}

// Drains every fragment the server holds; the loop ends when the peek fails or finds nothing.
void PulseOwnStream::readAvailable() {
  for (;;) {
    const void* samples = nullptr;
    size_t bytes = 0;
    if (pa_stream_peek(stream_, &samples, &bytes) < 0 || bytes == 0) return;
    // The count is cut to whole frames: 3844 bytes give 961 floats, which become 960.
    const size_t floats = bytes / sizeof(float) / channelCount * channelCount;
    if (samples) {
      onBlock_({static_cast<const float*>(samples), floats});
    } else {
      // A hole: silence of its length keeps what follows in time.
      for (size_t done = 0; done < floats; done += silence_.size())
        onBlock_({silence_.data(), std::min(silence_.size(), floats - done)});
    }
    flowed_ = true;
    // Each peek that returned data needs its drop, or the next peek returns the same fragment.
    pa_stream_drop(stream_);
  }
}

void PulseOwnStream::writeRequested(size_t bytes) {
  // Loops because the server may grant less than it asked for in one buffer.
  while (bytes >= frameBytes) {
    void* data = nullptr;
    size_t granted = bytes;
    if (pa_stream_begin_write(stream_, &data, &granted) < 0 || !data) return;
    // A grant of 3843 bytes is cut to 3840; a grant below 8 bytes leaves nothing, and the buffer
    // is cancelled.
    granted -= granted % frameBytes;
    if (granted == 0) {
      pa_stream_cancel_write(stream_);
      return;
    }
    render_({static_cast<float*>(data), granted / sizeof(float)});
    // Passing no free callback hands the server back its own begin_write buffer.
    if (pa_stream_write(stream_, data, granted, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
    flowed_ = true;
    // min keeps the count from wrapping if more was granted than requested.
    bytes -= std::min(bytes, granted);
  }
}
