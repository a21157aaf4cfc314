/*
 * Controls the server over one owned connection. Each query takes the loop's lock, makes a
 * PulseRequests with a fresh two-second budget, and returns none or false when the server refuses
 * or answers late. playbackStreams joins sink inputs to sink names from a separate sink listing.
 * watchChanges calls changed_ from the loop thread on events, and the stream factories hand the
 * shared connection to PulseOwnStream.
 */
#include "platform/sound/pulse/PulseSoundServerControl.h"

#include "platform/sound/pulse/PulseConnection.h"
#include "platform/sound/pulse/PulseOwnStreams.h"
#include "platform/sound/pulse/PulseRequests.h"

#include <pulse/pulseaudio.h>

#include <utility>

namespace {

// How long any one request to the server may take.
constexpr std::chrono::milliseconds answerLimit(2000);

// A missing proplist or key gives an empty string.
QString property(const pa_proplist* properties, const char* key) {
  const char* value = properties ? pa_proplist_gets(properties, key) : nullptr;
  return value ? QString::fromUtf8(value) : QString();
}

}  // namespace

PulseSoundServerControl::Connector PulseSoundServerControl::connector(QString server) {
  // The server is captured by value, and each call of the connector opens a fresh connection.
  return [server](QString& error) -> std::unique_ptr<SoundServerControl> {
    auto connection = PulseConnection::open(server, answerLimit, error);
    if (!connection) return nullptr;
    return std::make_unique<PulseSoundServerControl>(std::move(connection));
  };
}

PulseSoundServerControl::PulseSoundServerControl(std::unique_ptr<PulseConnection> connection)
    : connection_(std::move(connection)) {}

PulseSoundServerControl::~PulseSoundServerControl() {
  // Clearing the callback under the lock keeps the loop thread from calling changed_ on this
  // object as it is destroyed.
  PulseConnection::Lock lock(*connection_);
  pa_context_set_subscribe_callback(connection_->context(), nullptr, nullptr);
}

bool PulseSoundServerControl::isConnected() const {
  PulseConnection::Lock lock(*connection_);
  return pa_context_get_state(connection_->context()) == PA_CONTEXT_READY;
}

std::optional<QString> PulseSoundServerControl::defaultSink() {
  PulseConnection::Lock lock(*connection_);
  QString error;
  // Only the default sink's name is used; the error text is dropped.
  const std::optional<PulseServerInfo> server = connection_->serverInfo(answerLimit, error);
  if (!server) return std::nullopt;
  return server->defaultSinkName;
}

std::optional<std::vector<std::pair<uint32_t, QString>>> PulseSoundServerControl::listSinks() {
  // Runs without taking the lock itself; sinkNames and playbackStreams hold it around the call.
  PulseRequests requests = request();
  return requests.list<pa_sink_info>(
      [&](auto entry, void* data) { return pa_context_get_sink_info_list(requests.context(), entry, data); },
      [](const pa_sink_info& sink) { return std::pair(sink.index, QString::fromUtf8(sink.name)); });
}

std::optional<std::vector<QString>> PulseSoundServerControl::sinkNames() {
  PulseConnection::Lock lock(*connection_);
  const auto sinks = listSinks();
  if (!sinks) return std::nullopt;
  std::vector<QString> names;
  for (const auto& sink : *sinks) names.push_back(sink.second);
  return names;
}

std::optional<std::vector<PlaybackStreamInfo>> PulseSoundServerControl::playbackStreams() {
  // Keeps each input's sink index beside its info until the sink names are known.
  struct Stream {
    PlaybackStreamInfo info;
    uint32_t sinkIndex;
  };
  PulseConnection::Lock lock(*connection_);
  const auto sinks = listSinks();
  if (!sinks) return std::nullopt;
  // A new request, so this listing gets its own budget beyond what the sink listing used.
  PulseRequests requests = request();
  auto streams = requests.list<pa_sink_input_info>(
      [&](auto entry, void* data) { return pa_context_get_sink_input_info_list(requests.context(), entry, data); },
      [](const pa_sink_input_info& input) {
        PlaybackStreamInfo stream;
        stream.index = input.index;
        // toInt gives 0 when the property is missing or not a number.
        stream.processID = property(input.proplist, PA_PROP_APPLICATION_PROCESS_ID).toInt();
        stream.processBinary = property(input.proplist, PA_PROP_APPLICATION_PROCESS_BINARY);
        stream.applicationID = property(input.proplist, PA_PROP_APPLICATION_ID);
        // Any non-empty value of the marker counts as one of this program's own streams.
        stream.isOwn = !property(input.proplist, SoundServerControl::ownStreamProperty).isEmpty();
        return Stream{stream, input.sink};
      });
  if (!streams) return std::nullopt;
  std::vector<PlaybackStreamInfo> result;
  result.reserve(streams->size());
  // For each stream, every sink is compared by index. A sink that appeared between the two
  // listings matches nothing, so sinkName is left unset.
  for (Stream& stream : *streams) {
    for (const auto& [index, name] : *sinks)
      if (index == stream.sinkIndex) stream.info.sinkName = name;
    result.push_back(std::move(stream.info));
  }
  return result;
}

bool PulseSoundServerControl::moveStream(uint32_t streamIndex, const QString& sinkName) {
  PulseConnection::Lock lock(*connection_);
  // The UTF-8 bytes stay alive until the request has been answered.
  const QByteArray name = sinkName.toUtf8();
  PulseRequests requests = request();
  return requests.succeeds([&](auto done, void* data) {
    return pa_context_move_sink_input_by_name(requests.context(), streamIndex, name.constData(), done, data);
  });
}

std::optional<std::vector<ServerModuleInfo>> PulseSoundServerControl::modules() {
  PulseConnection::Lock lock(*connection_);
  PulseRequests requests = request();
  return requests.list<pa_module_info>(
      [&](auto entry, void* data) { return pa_context_get_module_info_list(requests.context(), entry, data); },
      [](const pa_module_info& module) {
        // A module loaded without arguments gets an empty argument string.
        return ServerModuleInfo{module.index, QString::fromUtf8(module.name),
                                QString::fromUtf8(module.argument ? module.argument : "")};
      });
}

std::optional<uint32_t> PulseSoundServerControl::loadModule(const QString& name, const QString& argument) {
  PulseConnection::Lock lock(*connection_);
  const QByteArray moduleName = name.toUtf8();
  const QByteArray moduleArgument = argument.toUtf8();
  PulseRequests requests = request();
  // None when the server answers PA_INVALID_INDEX or runs out of time.
  return requests.newIndex([&](auto done, void* data) {
    return pa_context_load_module(requests.context(), moduleName.constData(), moduleArgument.constData(), done, data);
  });
}

bool PulseSoundServerControl::unloadModule(uint32_t moduleIndex) {
  PulseConnection::Lock lock(*connection_);
  PulseRequests requests = request();
  return requests.succeeds(
      [&](auto done, void* data) { return pa_context_unload_module(requests.context(), moduleIndex, done, data); });
}

// Each call starts a new two-second deadline.
PulseRequests PulseSoundServerControl::request() const { return PulseRequests(*connection_, answerLimit); }

void PulseSoundServerControl::watchChanges(std::function<void()> changed) {
  PulseConnection::Lock lock(*connection_);
  // Replaces any earlier handler. Every event in the mask calls it, whatever its type or index.
  changed_ = std::move(changed);
  pa_context* context = connection_->context();
  pa_context_set_subscribe_callback(
      context,
      [](pa_context*, pa_subscription_event_type_t, uint32_t, void* self) {
        auto* control = static_cast<PulseSoundServerControl*>(self);
        if (control->changed_) control->changed_();
      },
      this);
  const auto mask = static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK_INPUT | PA_SUBSCRIPTION_MASK_MODULE |
                                                        PA_SUBSCRIPTION_MASK_SERVER);
  // The subscription is not waited for, and its outcome is not checked.
  if (pa_operation* subscribing = pa_context_subscribe(context, mask, nullptr, nullptr))
    pa_operation_unref(subscribing);
}

std::unique_ptr<ServerAudioStream> PulseSoundServerControl::recordSource(const QString& sourceName,
                                                                         const QString& streamName,
                                                                         BlockHandler onBlock, QString& error) {
  // The stream holds a reference to connection_, so it must not outlive this control.
  return PulseOwnStream::record(*connection_, sourceName, streamName, std::move(onBlock), error);
}

std::unique_ptr<ServerAudioStream> PulseSoundServerControl::playToSink(const QString& sinkName,
                                                                       const QString& streamName, RenderHandler render,
                                                                       QString& error) {
  return PulseOwnStream::play(*connection_, sinkName, streamName, std::move(render), error);
}
