/*
 * Reads and sets the volume and mute of the default output through a short-lived PulseQuery, whose
 * 500 ms budget is shared by all requests of one call. defaultOutputOf asks for the sink named
 * @DEFAULT_SINK@. The reported volume is the channel average divided by PA_VOLUME_NORM, so 1.0 is
 * nominal. withAverage sets a new average while keeping the ratios between channels.
 */
#include "platform/sound/pulse/PulseSpeakerVolume.h"

#include "platform/sound/pulse/PulseQuery.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr std::chrono::milliseconds answerLimit(500);

struct Output {
  uint32_t index = PA_INVALID_INDEX;
  pa_cvolume volume{};
  bool muted = false;
};

// None when the request went unanswered, the name is unknown, or the listing came back empty.
std::optional<Output> defaultOutputOf(PulseRequests& requests) {
  const auto outputs = requests.list<pa_sink_info>(
      [&](auto entry, void* data) {
        return pa_context_get_sink_info_by_name(requests.context(), "@DEFAULT_SINK@", entry, data);
      },
      [](const pa_sink_info& sink) { return Output{sink.index, sink.volume, sink.mute != 0}; });
  if (!outputs || outputs->empty()) return std::nullopt;
  return outputs->front();
}

// The output's channels scaled so that their average is `average`, keeping
// the balance between them.
pa_cvolume withAverage(pa_cvolume volume, float average) {
  const auto target = static_cast<double>(average) * PA_VOLUME_NORM;
  const pa_volume_t current = pa_cvolume_avg(&volume);
  for (uint8_t channel = 0; channel < volume.channels; ++channel) {
    // With channels at 32768 and 65536, the average is 49152; an average of 0.5 targets 32768,
    // giving 21845 and 43691. A fully muted output has an average of zero, so every channel gets
    // the target.
    const double scaled = current == PA_VOLUME_MUTED ? target : target * volume.values[channel] / current;
    volume.values[channel] = static_cast<pa_volume_t>(std::clamp(std::lround(scaled), 0L, long{PA_VOLUME_MAX}));
  }
  return volume;
}

}  // namespace

PulseSpeakerVolume::PulseSpeakerVolume(QString server) : server_(std::move(server)) {}

std::optional<SpeakerSetting> PulseSpeakerVolume::defaultOutput() {
  PulseQuery query(server_, answerLimit);
  if (!query.isConnected()) return std::nullopt;
  // The lock is held across every request that query.requests() makes.
  PulseConnection::Lock lock(query.connection());
  const std::optional<Output> output = defaultOutputOf(query.requests());
  if (!output) return std::nullopt;
  // An average of 49152 is reported as 0.75.
  const auto average = static_cast<float>(pa_cvolume_avg(&output->volume)) / PA_VOLUME_NORM;
  return SpeakerSetting{average, output->muted};
}

void PulseSpeakerVolume::setDefaultOutput(bool muted, std::optional<float> volume) {
  PulseQuery query(server_, answerLimit);
  if (!query.isConnected()) return;
  PulseConnection::Lock lock(query.connection());
  PulseRequests& requests = query.requests();
  const std::optional<Output> output = defaultOutputOf(requests);
  if (!output) return;
  // The volume goes first, so that unmuting never plays a moment at the old
  // level.
  if (volume) {
    const pa_cvolume scaled = withAverage(output->volume, *volume);
    // Neither result is checked: the mute request goes out whatever the volume request answered.
    requests.succeeds([&](auto done, void* data) {
      return pa_context_set_sink_volume_by_index(requests.context(), output->index, &scaled, done, data);
    });
  }
  requests.succeeds([&](auto done, void* data) {
    return pa_context_set_sink_mute_by_index(requests.context(), output->index, muted, done, data);
  });
}
