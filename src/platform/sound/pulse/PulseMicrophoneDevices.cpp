/*
 * Lists the server's sources through a short-lived PulseQuery and hands out PulseMicrophoneStreams
 * for recording. inputs() makes two requests on one query: first the full list, then the default
 * source by its special name, whose id becomes the list's default.
 */
#include "platform/sound/pulse/PulseMicrophoneDevices.h"

#include "platform/sound/pulse/PulseMicrophoneStream.h"
#include "platform/sound/pulse/PulseQuery.h"

#include <pulse/pulseaudio.h>

#include <utility>

namespace {

constexpr std::chrono::milliseconds answerLimit(500);

// A source without a description is labelled by its name and flagged as a monitor when it monitors
// a sink.
AudioInputDevice deviceOf(const pa_source_info& info) {
  const QString name = QString::fromUtf8(info.name);
  const QString description = QString::fromUtf8(info.description);
  return {name, description.isEmpty() ? name : description, info.monitor_of_sink != PA_INVALID_INDEX};
}

}  // namespace

std::optional<std::vector<AudioInputDevice>> pulseInputs(PulseQuery& query) {
  // The lock is held through the request, as the connection requires off the loop's thread.
  PulseConnection::Lock lock(query.connection());
  PulseRequests& requests = query.requests();
  return requests.list<pa_source_info>(
      [&](auto entry, void* data) { return pa_context_get_source_info_list(requests.context(), entry, data); },
      deviceOf);
}

PulseMicrophoneDevices::PulseMicrophoneDevices(QString server) : server_(std::move(server)) {}

AudioInputList PulseMicrophoneDevices::inputs() {
  PulseQuery query(server_, answerLimit);
  if (!query.isConnected()) return {};
  auto all = pulseInputs(query);
  // Without the full list the answer is empty; a failed default lookup only leaves defaultID
  // unset.
  if (!all) return {};
  // pulseInputs() released its lock on return, so it is taken again for the second request.
  PulseConnection::Lock lock(query.connection());
  PulseRequests& requests = query.requests();
  // The server knows no default input when it has none at all.
  const auto preferred = requests.list<pa_source_info>(
      [&](auto entry, void* data) {
        return pa_context_get_source_info_by_name(requests.context(), "@DEFAULT_SOURCE@", entry, data);
      },
      deviceOf);
  AudioInputList list{std::move(*all), std::nullopt};
  if (preferred && !preferred->empty()) list.defaultID = preferred->front().id;
  return list;
}

std::unique_ptr<MicrophoneStream> PulseMicrophoneDevices::createStream(const QString& deviceID, SerialQueue& queue,
                                                                       SampleHandler onSamples) {
  // The device id is later used as the source name to record.
  return std::make_unique<PulseMicrophoneStream>(server_, deviceID, queue, std::move(onSamples));
}
