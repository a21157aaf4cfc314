/*
 * Lists the sound server's sources as AudioInputDevices and hands out PulseMicrophoneStreams on
 * the same server. inputs() opens a short-lived PulseQuery, and one deadline covers both of its
 * requests: first the full source list, then the source the server resolves "@DEFAULT_SOURCE@" to,
 * whose name becomes the default id. For each request, a callback fills its own Collected and
 * signals the connection at the end of the list, which wakes the waiting await.
 */
#include "platform/sound/PulseMicrophoneDevices.h"

#include "platform/sound/PulseMicrophoneStream.h"
#include "platform/sound/PulseQuery.h"

#include <pulse/pulseaudio.h>

#include <utility>

namespace {

constexpr std::chrono::milliseconds answerLimit(500);

struct Collected {
  PulseConnection* connection;
  std::vector<AudioInputDevice> devices;
};

// Any nonzero endOfList, including a negative error value, ends the request and wakes the waiter;
// only a zero value brings a source in info.
void collect(pa_context*, const pa_source_info* info, int endOfList, void* data) {
  auto* collected = static_cast<Collected*>(data);
  if (endOfList != 0) {
    collected->connection->signal();
    return;
  }
  const QString name = QString::fromUtf8(info->name);
  const QString description = QString::fromUtf8(info->description);
  // An empty description falls back to the server's name; a source with a real monitor_of_sink
  // index counts as a monitor.
  collected->devices.push_back(
      {name, description.isEmpty() ? name : description, info->monitor_of_sink != PA_INVALID_INDEX});
}

}  // namespace

PulseMicrophoneDevices::PulseMicrophoneDevices(QString server) : server_(std::move(server)) {}

AudioInputList PulseMicrophoneDevices::inputs() {
  PulseQuery query(server_, answerLimit);
  if (!query.isConnected()) return {};
  PulseConnection::Lock lock(query.connection());
  pa_context* context = query.connection().context();
  Collected all{&query.connection(), {}};
  if (!query.await(pa_context_get_source_info_list(context, collect, &all))) return {};
  // The server knows no default input when it has none at all.
  Collected preferred{&query.connection(), {}};
  // The result is ignored: a failed or late lookup leaves preferred empty, so the list still comes
  // back, just with no default.
  query.await(pa_context_get_source_info_by_name(context, "@DEFAULT_SOURCE@", collect, &preferred));
  AudioInputList list{std::move(all.devices), std::nullopt};
  if (!preferred.devices.empty()) list.defaultID = preferred.devices.front().id;
  return list;
}

std::unique_ptr<MicrophoneStream> PulseMicrophoneDevices::createStream(const QString& deviceID, SerialQueue& queue,
                                                                       SampleHandler onSamples) {
  return std::make_unique<PulseMicrophoneStream>(server_, deviceID, queue, std::move(onSamples));
}
