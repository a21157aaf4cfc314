/*
 * Implements SoundServerControl over one PulseConnection that the control owns. Each query or
 * command takes the connection's lock and starts a pa_context operation. Its callback fills a
 * small struct on the caller's stack and signals the connection, and the caller awaits the
 * operation for at most two seconds. A timeout, a failed listing or a refused command becomes an
 * empty optional or false. Listing gathers list callbacks item by item, and Outcome records a
 * success flag. Change notifications reach this object through a subscribe callback that holds its
 * address, and the destructor removes that callback.
 */
#include "platform/sound/PulseSoundServerControl.h"

#include "platform/sound/PulseConnection.h"
#include "platform/sound/PulseOwnStreams.h"

#include <pulse/pulseaudio.h>

#include <utility>

namespace {

// Bounds the connect in connector() and each awaited operation separately, so a call that awaits
// two operations may take up to twice this.
constexpr std::chrono::milliseconds answerLimit(2000);

// A missing property list or key gives an empty string, so processID becomes 0 through toInt and
// isOwn stays false.
QString property(const pa_proplist* properties, const char* key) {
  const char* value = properties ? pa_proplist_gets(properties, key) : nullptr;
  return value ? QString::fromUtf8(value) : QString();
}

// Collects what a pa_context_get_*_info_list call reports, one item per
// callback, until the end of the list.
template <typename Item>
struct Listing {
  PulseConnection* connection;
  std::vector<Item> items;
  bool failed = false;

  template <typename Info, typename Convert>
  static void collect(const Info* info, int endOfList, void* data, Convert convert) {
    auto* listing = static_cast<Listing*>(data);
    // A negative endOfList is libpulse's error report; it still ends the listing, but await then
    // discards what was gathered.
    if (endOfList < 0) listing->failed = true;
    if (endOfList != 0) {
      listing->connection->signal();
      return;
    }
    // The libpulse callback must be a plain function, so the conversion is passed in on each call
    // rather than kept in the Listing.
    if (info) listing->items.push_back(convert(*info));
  }

  std::optional<std::vector<Item>> await(pa_operation* operation) {
    // Items are moved out, so one Listing serves one operation only.
    if (!connection->await(operation, answerLimit) || failed) return std::nullopt;
    return std::move(items);
  }
};

struct Outcome {
  PulseConnection* connection;
  bool succeeded = false;

  static void report(pa_context*, int success, void* data) {
    auto* outcome = static_cast<Outcome*>(data);
    // The waiter reads succeeded only after await returns true, that is, after this callback
    // signalled.
    outcome->succeeded = success != 0;
    outcome->connection->signal();
  }
};

}  // namespace

PulseSoundServerControl::Connector PulseSoundServerControl::connector(QString server) {
  // The server is captured by value, so each call makes a fresh connection; a failed connect
  // leaves its reason in error and gives null.
  return [server](QString& error) -> std::unique_ptr<SoundServerControl> {
    auto connection = std::make_unique<PulseConnection>(server);
    if (!connection->connect(answerLimit, error)) return nullptr;
    return std::make_unique<PulseSoundServerControl>(std::move(connection));
  };
}

PulseSoundServerControl::PulseSoundServerControl(std::unique_ptr<PulseConnection> connection)
    : connection_(std::move(connection)) {}

// The subscribe callback holds this object's address; clearing it under the lock keeps later
// events from reaching it.
PulseSoundServerControl::~PulseSoundServerControl() {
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
  const std::optional<PulseServerInfo> server = connection_->serverInfo(answerLimit, error);
  if (!server) return std::nullopt;
  return server->defaultSinkName;
}

bool PulseSoundServerControl::setDefaultSink(const QString& sinkName) {
  PulseConnection::Lock lock(*connection_);
  Outcome outcome{connection_.get()};
  const QByteArray name = sinkName.toUtf8();
  return connection_->await(
             pa_context_set_default_sink(connection_->context(), name.constData(), Outcome::report, &outcome),
             answerLimit) &&
         outcome.succeeded;
}

// Takes no lock of its own: sinkNames and playbackStreams hold the connection's lock around this
// call.
std::optional<std::vector<std::pair<uint32_t, QString>>> PulseSoundServerControl::listSinks() {
  using Sink = std::pair<uint32_t, QString>;
  Listing<Sink> listing{connection_.get(), {}};
  return listing.await(pa_context_get_sink_info_list(
      connection_->context(),
      [](pa_context*, const pa_sink_info* info, int endOfList, void* data) {
        Listing<Sink>::collect(info, endOfList, data,
                               [](const pa_sink_info& sink) { return Sink(sink.index, QString::fromUtf8(sink.name)); });
      },
      &listing));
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
  struct Stream {
    PlaybackStreamInfo info;
    uint32_t sinkIndex;
  };
  PulseConnection::Lock lock(*connection_);
  // The sinks are needed to turn each stream's sink index into a name; without them the whole call
  // fails.
  const auto sinks = listSinks();
  if (!sinks) return std::nullopt;
  Listing<Stream> listing{connection_.get(), {}};
  auto streams = listing.await(pa_context_get_sink_input_info_list(
      connection_->context(),
      [](pa_context*, const pa_sink_input_info* info, int endOfList, void* data) {
        Listing<Stream>::collect(info, endOfList, data, [](const pa_sink_input_info& input) {
          PlaybackStreamInfo stream;
          stream.index = input.index;
          stream.processID = property(input.proplist, PA_PROP_APPLICATION_PROCESS_ID).toInt();
          stream.processBinary = property(input.proplist, PA_PROP_APPLICATION_PROCESS_BINARY);
          stream.applicationID = property(input.proplist, PA_PROP_APPLICATION_ID);
          stream.isOwn = !property(input.proplist, SoundServerControl::ownStreamProperty).isEmpty();
          return Stream{stream, input.sink};
        });
      },
      &listing));
  if (!streams) return std::nullopt;
  std::vector<PlaybackStreamInfo> result;
  result.reserve(streams->size());
  for (Stream& stream : *streams) {
    // A stream whose sink index matches no listed sink keeps an empty sinkName.
    for (const auto& [index, name] : *sinks)
      if (index == stream.sinkIndex) stream.info.sinkName = name;
    result.push_back(std::move(stream.info));
  }
  return result;
}

bool PulseSoundServerControl::moveStream(uint32_t streamIndex, const QString& sinkName) {
  PulseConnection::Lock lock(*connection_);
  Outcome outcome{connection_.get()};
  const QByteArray name = sinkName.toUtf8();
  return connection_->await(pa_context_move_sink_input_by_name(connection_->context(), streamIndex, name.constData(),
                                                               Outcome::report, &outcome),
                            answerLimit) &&
         outcome.succeeded;
}

std::optional<std::vector<ServerModuleInfo>> PulseSoundServerControl::modules() {
  PulseConnection::Lock lock(*connection_);
  Listing<ServerModuleInfo> listing{connection_.get(), {}};
  return listing.await(pa_context_get_module_info_list(
      connection_->context(),
      [](pa_context*, const pa_module_info* info, int endOfList, void* data) {
        Listing<ServerModuleInfo>::collect(info, endOfList, data, [](const pa_module_info& module) {
          // A null module argument becomes an empty string.
          return ServerModuleInfo{module.index, QString::fromUtf8(module.name),
                                  QString::fromUtf8(module.argument ? module.argument : "")};
        });
      },
      &listing));
}

std::optional<uint32_t> PulseSoundServerControl::loadModule(const QString& name, const QString& argument) {
  PulseConnection::Lock lock(*connection_);
  struct Loaded {
    PulseConnection* connection;
    // PA_INVALID_INDEX remains if the callback never runs, and libpulse passes it when the server
    // refuses the module, so both give none.
    uint32_t index = PA_INVALID_INDEX;
  } loaded{connection_.get()};
  const QByteArray moduleName = name.toUtf8();
  const QByteArray moduleArgument = argument.toUtf8();
  pa_operation* operation = pa_context_load_module(
      connection_->context(), moduleName.constData(), moduleArgument.constData(),
      [](pa_context*, uint32_t index, void* data) {
        auto* loaded = static_cast<Loaded*>(data);
        loaded->index = index;
        loaded->connection->signal();
      },
      &loaded);
  if (!connection_->await(operation, answerLimit) || loaded.index == PA_INVALID_INDEX) return std::nullopt;
  return loaded.index;
}

bool PulseSoundServerControl::unloadModule(uint32_t moduleIndex) {
  PulseConnection::Lock lock(*connection_);
  Outcome outcome{connection_.get()};
  return connection_->await(pa_context_unload_module(connection_->context(), moduleIndex, Outcome::report, &outcome),
                            answerLimit) &&
         outcome.succeeded;
}

void PulseSoundServerControl::watchChanges(std::function<void()> changed) {
  PulseConnection::Lock lock(*connection_);
  // A later call replaces the handler for every event from then on; the callback reads changed_
  // through this, on the connection's thread.
  changed_ = std::move(changed);
  pa_context* context = connection_->context();
  pa_context_set_subscribe_callback(
      context,
      [](pa_context*, pa_subscription_event_type_t, uint32_t, void* self) {
        auto* control = static_cast<PulseSoundServerControl*>(self);
        if (control->changed_) control->changed_();
      },
      this);
  // Changes of the default output arrive as server events, hence the server bit beside sink inputs
  // and modules.
  const auto mask = static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK_INPUT | PA_SUBSCRIPTION_MASK_MODULE |
                                                        PA_SUBSCRIPTION_MASK_SERVER);
  // The subscribe request is not awaited: its operation is released at once, and a null operation
  // is skipped.
  if (pa_operation* subscribing = pa_context_subscribe(context, mask, nullptr, nullptr))
    pa_operation_unref(subscribing);
}

std::unique_ptr<ServerAudioStream> PulseSoundServerControl::recordSource(const QString& sourceName,
                                                                         const QString& streamName,
                                                                         BlockHandler onBlock, QString& error) {
  // Both stream kinds are made by PulseOwnStream over this control's own connection; the handler
  // is passed through unchanged.
  return PulseOwnStream::record(*connection_, sourceName, streamName, std::move(onBlock), error);
}

std::unique_ptr<ServerAudioStream> PulseSoundServerControl::playToSink(const QString& sinkName,
                                                                       const QString& streamName, RenderHandler render,
                                                                       QString& error) {
  return PulseOwnStream::play(*connection_, sinkName, streamName, std::move(render), error);
}
