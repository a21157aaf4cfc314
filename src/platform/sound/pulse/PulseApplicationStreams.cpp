/*
 * Follows one output in two steps. follow() looks up the sink by name for its index and monitor.
 * Each listing of the server's sink-inputs then starts a record stream for every new application
 * stream on that sink and ends captures that are no longer listed. Only one server operation is
 * pending at a time; a refresh during one is deferred through listAgain_.
 */
#include "platform/sound/pulse/PulseApplicationStreams.h"

#include "core/Localization.h"
#include "platform/sound/SoundServerControl.h"
#include "platform/sound/pulse/PulseConnection.h"

#include <pulse/pulseaudio.h>

namespace {

constexpr pa_sample_spec recordedFormat{PA_SAMPLE_FLOAT32LE, 48'000, 2};
constexpr size_t frameBytes = 2 * sizeof(float);
// The same fragments as the monitor's, so both arrive as steadily.
constexpr pa_usec_t fragmentUsec = 10'000;

bool isOwn(const pa_sink_input_info& info) {
  return info.proplist && pa_proplist_gets(info.proplist, SoundServerControl::ownStreamProperty) != nullptr;
}

}  // namespace

PulseApplicationStreams::PulseApplicationStreams(PulseConnection& connection, ApplicationStreamMix& mix)
    : connection_(connection), mix_(mix), sinkIndex_(PA_INVALID_INDEX) {}

PulseApplicationStreams::~PulseApplicationStreams() { close(); }

void PulseApplicationStreams::follow(const QString& sinkName) {
  // Dropping the old captures and any pending operation first keeps a late answer for the previous
  // output from being taken for the new one.
  close();
  pending_ = pa_context_get_sink_info_by_name(
      connection_.context(), sinkName.toUtf8().constData(),
      [](pa_context*, const pa_sink_info* info, int eol, void* self) {
        auto* streams = static_cast<PulseApplicationStreams*>(self);
        // Each entry only notes the sink; the call with info null ends the lookup.
        if (info) {
          streams->sinkIndex_ = info->index;
          streams->monitorName_ = QString::fromUtf8(info->monitor_source_name);
          streams->sinkKnown_ = true;
          return;
        }
        pa_operation_unref(streams->pending_);
        streams->pending_ = nullptr;
        // An output that went meanwhile: the owner follows the next one.
        if (eol > 0 && streams->sinkKnown_) streams->listApplications();
      },
      this);
}

void PulseApplicationStreams::refresh() {
  // A second operation would overwrite pending_, so the request waits in listAgain_ for listed()
  // to pick up.
  if (pending_) {
    listAgain_ = true;
    return;
  }
  if (sinkKnown_) listApplications();
}

void PulseApplicationStreams::close() {
  cancelListing();
  // Detaching each stream's callbacks before clear() keeps them from reaching a freed Capture.
  for (auto& [sinkInput, capture] : captures_) PulseConnection::releaseStream(capture->stream);
  captures_.clear();
  monitorName_.clear();
  sinkKnown_ = false;
  listAgain_ = false;
}

void PulseApplicationStreams::releaseEnded() {
  for (auto it = captures_.begin(); it != captures_.end();) {
    if (it->second->ended) {
      PulseConnection::releaseStream(it->second->stream);
      it = captures_.erase(it);
    } else {
      ++it;
    }
  }
}

void PulseApplicationStreams::cancelListing() {
  if (!pending_) return;
  pa_operation_cancel(pending_);
  pa_operation_unref(pending_);
  pending_ = nullptr;
}

void PulseApplicationStreams::listApplications() {
  // Rebuilt from scratch for each listing, so it holds exactly what the server listed this time.
  listedNow_.clear();
  pending_ = pa_context_get_sink_input_info_list(
      connection_.context(),
      [](pa_context*, const pa_sink_input_info* info, int eol, void* self) {
        static_cast<PulseApplicationStreams*>(self)->listed(info, eol);
      },
      this);
}

void PulseApplicationStreams::listed(const pa_sink_input_info* info, int eol) {
  if (info) {
    if (info->sink == sinkIndex_ && !isOwn(*info)) listedNow_.insert(info->index);
    return;
  }
  pa_operation_unref(pending_);
  pending_ = nullptr;
  if (eol < 0) return;  // the connection is going
  // Streams that left without the server saying so yet are ended here.
  for (auto& [sinkInput, capture] : captures_) {
    // A capture whose sink-input is no longer listed is ended in the mix, so its queued frames
    // still play out, and is released just below.
    if (!listedNow_.contains(sinkInput) && !capture->ended) {
      capture->ended = true;
      mix_.end(capture->id);
    }
  }
  releaseEnded();
  // Only sink-inputs without a capture are recorded; one whose capture ended and was just released
  // gets a fresh capture with a new id.
  for (const uint32_t sinkInput : listedNow_)
    if (!captures_.contains(sinkInput)) record(sinkInput);
  if (listAgain_) {
    listAgain_ = false;
    listApplications();
  }
}

void PulseApplicationStreams::record(uint32_t sinkInput) {
  pa_channel_map channels;
  pa_channel_map_init_stereo(&channels);
  auto capture = std::make_unique<Capture>();
  capture->owner = this;
  // Ids start at 1 and are not reused, so a returning sink-input is a separate stream in the mix.
  capture->id = nextID_++;
  capture->stream =
      pa_stream_new(connection_.context(), AppBrand::fullName.toUtf8().constData(), &recordedFormat, &channels);
  // Nothing is kept on failure; the sink-input is tried again at the next listing, since it has no
  // capture.
  if (!capture->stream) return;
  pa_stream_set_monitor_stream(capture->stream, sinkInput);
  pa_stream_set_state_callback(
      capture->stream,
      [](pa_stream*, void* data) {
        auto* capture = static_cast<Capture*>(data);
        capture->owner->stateChanged(*capture);
      },
      capture.get());
  pa_stream_set_read_callback(
      capture->stream,
      [](pa_stream*, size_t, void* data) {
        auto* capture = static_cast<Capture*>(data);
        capture->owner->readAvailable(*capture);
      },
      capture.get());
  const pa_buffer_attr buffering = PulseConnection::recordBuffering(fragmentUsec, recordedFormat);
  const QByteArray monitor = monitorName_.toUtf8();
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
  if (pa_stream_connect_record(capture->stream, monitor.constData(), &buffering, flags) < 0) {
    PulseConnection::releaseStream(capture->stream);
    return;
  }
  captures_[sinkInput] = std::move(capture);
}

void PulseApplicationStreams::readAvailable(Capture& capture) {
  for (;;) {
    const void* samples = nullptr;
    size_t bytes = 0;
    if (pa_stream_peek(capture.stream, &samples, &bytes) < 0 || bytes == 0) return;
    if (samples) {
      // Only whole frames are passed on; 3840 bytes make 480 frames, 960 floats.
      mix_.append(capture.id, {static_cast<const float*>(samples), bytes / frameBytes * 2});
    } else {
      // A null pointer with a length is a hole in the data, passed on as that many frames of
      // silence.
      mix_.appendSilence(capture.id, static_cast<int>(bytes / frameBytes));
    }
    pa_stream_drop(capture.stream);
  }
}

void PulseApplicationStreams::stateChanged(Capture& capture) {
  // Only the first failed or terminated state ends the capture; the stream is freed later by
  // releaseEnded() or the next listing, not here.
  if (capture.ended || PA_STREAM_IS_GOOD(pa_stream_get_state(capture.stream))) return;
  // Its application stream ended or went to another output.
  capture.ended = true;
  mix_.end(capture.id);
}
