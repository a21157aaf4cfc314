#include "platform/sound/pulse/PulseSystemAudioStream.h"

#include "core/Localization.h"
#include "platform/sound/pulse/PulseApplicationStreams.h"
#include "platform/sound/pulse/PulseConnection.h"
#include "platform/sound/pulse/PulseOwnStreams.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <vector>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The server converts whatever the output plays to this.
constexpr int32_t sampleRate = 48'000;
constexpr int channelCount = 2;
const AudioStreamFormat recordedFormat{sampleRate, channelCount, true, false};
constexpr size_t frameBytes = channelCount * sizeof(float);
constexpr pa_usec_t fragmentUsec = 10'000;
constexpr std::chrono::milliseconds startLimit(2000);
// How long each application stream is held back, so that its frames are
// there when the monitor's block of the same instant is, even on a machine
// loaded three times over its cores: ten of the server's fragments, as long
// as an isolated application is held back on its way into the recording.
constexpr int mixMarginFrames = sampleRate * 100 / 1000;

// The server reads this as the monitor of whatever its default sink is now.
constexpr const char* defaultMonitor = "@DEFAULT_MONITOR@";

// How long before it reached us the newest sample the server sent came into
// the monitor. The sink's own latency (how much later the speaker plays it)
// is left out: libpulse refreshes that figure only every second or so, and
// on a sink that renders far ahead while idle it swings by hundreds of
// milliseconds.
int64_t sourceLatencyUsec(pa_stream* stream) {
  const pa_timing_info* timing = pa_stream_get_timing_info(stream);
  return timing ? static_cast<int64_t>(timing->source_usec) : 0;
}

}  // namespace

PulseSystemAudioStream::PulseSystemAudioStream(QString server, SystemAudioCapture::BufferHandler onBuffer,
                                               SystemAudioCapture::StopHandler onStop)
    : PulseRecordStream(std::move(server), QStringLiteral("system audio stream")),
      onBuffer_(std::move(onBuffer)),
      onStop_(std::move(onStop)),
      clock_(sampleRate),
      mix_(mixMarginFrames) {
  block_.format = recordedFormat;
  block_.planes.emplace_back();
}

PulseSystemAudioStream::~PulseSystemAudioStream() { stop(); }

bool PulseSystemAudioStream::start(QString& error) { return startOnce(error); }

void PulseSystemAudioStream::stop() {
  gate_.close();
  alongside_.reset();
  release();
}

bool PulseSystemAudioStream::recordAlongside(const QString& sourceName, const QString& streamName,
                                             SoundServerControl::BlockHandler onBlock, QString& error) {
  alongside_.reset();
  if (!connection_) {
    error = QStringLiteral("Cannot record %1: the system audio is not being recorded").arg(sourceName);
    return false;
  }
  // Through the gate, so that no block is handed on once stop() returns.
  alongside_ = PulseOwnStream::record(
      *connection_, sourceName, streamName,
      [this, onBlock = std::move(onBlock)](std::span<const float> block) { gate_.pass([&] { onBlock(block); }); },
      error);
  return alongside_ != nullptr;
}

void PulseSystemAudioStream::stopRecordingAlongside() { alongside_.reset(); }

bool PulseSystemAudioStream::alongsideHasFlowed() const { return alongside_ && alongside_->hasFlowed(); }

bool PulseSystemAudioStream::openRecording(QString& error) {
  PulseConnection::Lock lock(*connection_);
  const std::optional<PulseServerInfo> server = connection_->serverInfo(startLimit, error);
  if (!server) return false;
  if (server->defaultSinkName.isEmpty()) {
    error = tr(u"소리 서버에 녹음할 출력 장치가 없습니다."_s, u"The sound server has no output to record."_s);
    return false;
  }
  sinkName_ = server->defaultSinkName;
  // The server's own reason follows: it tells a missing device from a refusal.
  const QString cannotRecord =
      tr(u"출력 장치 %1의 소리를 녹음할 수 없습니다 (%2)."_s, u"Cannot record the output %1 (%2)."_s).arg(sinkName_);
  // Before the monitor, whose blocks take their sound from it.
  applications_ = std::make_unique<PulseApplicationStreams>(*connection_, mix_);
  if (!openStream()) {
    error = cannotRecord.arg(connection_->lastError());
    return false;
  }
  QString reason;
  if (!connection_->waitUntilReady(stream_, startLimit, reason)) {
    error = cannotRecord.arg(reason);
    return false;
  }

  applications_->follow(sinkName_);
  pa_context* context = connection_->context();
  pa_context_set_subscribe_callback(
      context,
      [](pa_context*, pa_subscription_event_type_t event, uint32_t, void* self) {
        auto* stream = static_cast<PulseSystemAudioStream*>(self);
        switch (event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) {
          case PA_SUBSCRIPTION_EVENT_SERVER: stream->checkDefaultOutput(); break;
          case PA_SUBSCRIPTION_EVENT_SINK_INPUT: stream->applications_->refresh(); break;
          default: break;
        }
      },
      this);
  const auto mask = static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SERVER | PA_SUBSCRIPTION_MASK_SINK_INPUT);
  if (pa_operation* subscribing = pa_context_subscribe(context, mask, nullptr, nullptr))
    pa_operation_unref(subscribing);
  running_ = true;
  return true;
}

void PulseSystemAudioStream::releaseRecording() {
  running_ = false;
  pa_context_set_subscribe_callback(connection_->context(), nullptr, nullptr);
  if (applications_) applications_->close();
  applications_.reset();
  mix_.clear();
  closeStream();
}

bool PulseSystemAudioStream::openStream() {
  const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, sampleRate, channelCount};
  pa_channel_map channels;
  pa_channel_map_init_stereo(&channels);
  stream_ = pa_stream_new(connection_->context(), AppBrand::fullName.toUtf8().constData(), &spec, &channels);
  if (!stream_) return false;
  streamWasReady_ = false;
  pa_stream_set_state_callback(
      stream_, [](pa_stream*, void* self) { static_cast<PulseSystemAudioStream*>(self)->streamStateChanged(); },
      this);
  pa_stream_set_read_callback(
      stream_, [](pa_stream*, size_t, void* self) { static_cast<PulseSystemAudioStream*>(self)->readAvailable(); },
      this);
  // Small fragments keep the estimate of when each one happened tight.
  const pa_buffer_attr buffering = PulseConnection::recordBuffering(fragmentUsec, spec);
  // Without DONT_MOVE the server would carry a stream on the default source
  // along when the default source changes: onto a newly plugged microphone
  // when the monitor was the default, as it is on a machine without one.
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE |
                                                    PA_STREAM_DONT_MOVE);
  if (pa_stream_connect_record(stream_, defaultMonitor, &buffering, flags) < 0) {
    closeStream();
    return false;
  }
  return true;
}

void PulseSystemAudioStream::closeStream() { PulseConnection::releaseStream(stream_); }

void PulseSystemAudioStream::readAvailable() {
  const MediaTime arrival = MediaTime::hostTimeNow();
  size_t queued = pa_stream_readable_size(stream_);
  if (queued == static_cast<size_t>(-1)) return;
  // The mix is as much older than the monitor's sound as it is held back.
  const MediaTime newestSample =
      arrival - MediaTime(sourceLatencyUsec(stream_), 1'000'000) - MediaTime(mix_.marginFrames(), sampleRate);
  applications_->releaseEnded();
  std::vector<uint8_t>& plane = block_.planes.front();
  while (queued > 0) {
    const void* samples = nullptr;
    size_t bytes = 0;
    if (pa_stream_peek(stream_, &samples, &bytes) < 0 || bytes == 0) return;
    // Everything still queued, this fragment first, came before the newest sample.
    const MediaTime start = newestSample - MediaTime(static_cast<int64_t>(queued / frameBytes), sampleRate);
    plane.resize(bytes / frameBytes * frameBytes);
    mix_.mixInto({reinterpret_cast<float*>(plane.data()), plane.size() / sizeof(float)});
    deliver(start, arrival);
    pa_stream_drop(stream_);
    queued -= std::min(bytes, queued);
  }
}

void PulseSystemAudioStream::deliver(MediaTime estimatedStart, MediaTime readAt) {
  std::vector<uint8_t>& plane = block_.planes.front();
  const int frameCount = static_cast<int>(plane.size() / frameBytes);
  const CaptureSampleClock::Placement placement = clock_.place(estimatedStart, frameCount, readAt);
  const int kept = frameCount - placement.skippedFrames;
  if (kept <= 0) return;
  if (placement.skippedFrames > 0) {
    plane.erase(plane.begin(), plane.begin() + static_cast<std::ptrdiff_t>(placement.skippedFrames * frameBytes));
  }
  block_.frameCount = kept;
  block_.presentationTime = placement.presentationTime;
  gate_.pass([&] { onBuffer_(block_); });
}

void PulseSystemAudioStream::streamStateChanged() {
  connection_->signal();
  const pa_stream_state_t state = pa_stream_get_state(stream_);
  if (state == PA_STREAM_READY) streamWasReady_ = true;
  if (!running_ || PA_STREAM_IS_GOOD(state)) return;
  if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(connection_->context()))) {
    end(QStringLiteral("Lost the connection to the PulseAudio server: %1").arg(connection_->lastError()));
  } else if (!streamWasReady_) {
    end(QStringLiteral("The recorded output went away: %1").arg(connection_->lastError()));
  } else {
    // The monitor went from under a live stream: go on with the output that
    // is the default now.
    closeStream();
    checkDefaultOutput();
  }
}

void PulseSystemAudioStream::checkDefaultOutput() {
  pa_operation* asking = pa_context_get_server_info(
      connection_->context(),
      [](pa_context*, const pa_server_info* info, void* self) {
        // No answer means the connection is going, which the stream reports.
        if (info) static_cast<PulseSystemAudioStream*>(self)->follow(QString::fromUtf8(info->default_sink_name));
      },
      this);
  if (asking) pa_operation_unref(asking);
}

void PulseSystemAudioStream::follow(const QString& sinkName) {
  if (!running_ || (stream_ && sinkName == sinkName_)) return;
  if (sinkName.isEmpty()) {
    end(QStringLiteral("The recorded output went away and PulseAudio has no other"));
    return;
  }
  closeStream();
  sinkName_ = sinkName;
  mix_.clear();
  applications_->follow(sinkName_);
  if (!openStream()) end(QStringLiteral("The recorded output went away: %1").arg(connection_->lastError()));
}

void PulseSystemAudioStream::end(const QString& reason) {
  if (!running_) return;
  running_ = false;
  applications_->close();
  closeStream();
  gate_.pass([&] {
    gate_.close();
    onStop_(reason);
  });
}
