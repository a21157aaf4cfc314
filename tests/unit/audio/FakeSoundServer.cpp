/*
 * Implements an in-memory sound server over a State that the test shares, with every method
 * locking its mutex. A module load is accepted only for module-null-sink with a sink_name, and it
 * adds that sink. An unload removes the sink, replaces the default if it was the default, and
 * moves its streams to the new default. Moves, loads, unloads and the opening of record and play
 * streams are appended to the log in order, and each stream writes its close entry when destroyed.
 */
#include "FakeSoundServer.h"

#include <algorithm>

namespace {

class FakeStream : public ServerAudioStream {
 public:
  // closing is the log entry written on destruction; flows is what hasFlowed reports.
  FakeStream(std::shared_ptr<FakeSoundServer::State> state, QString closing, bool flows)
      : state_(std::move(state)), closing_(std::move(closing)), flows_(flows) {}
  // Locks the shared mutex, so a stream must not be destroyed while that mutex is already held on
  // the same thread.
  ~FakeStream() override {
    std::lock_guard lock(state_->mutex);
    state_->log << closing_;
  }
  bool isRunning() const override { return true; }
  bool hasFlowed() const override { return flows_; }

 private:
  const std::shared_ptr<FakeSoundServer::State> state_;
  const QString closing_;
  const bool flows_;
};

// What a module is called in the log: the sink it makes.
QString moduleLabel(const ServerModuleInfo& module) {
  // For example, "module-null-sink" with "sink_name=x channels=2" is labelled "module-null-sink
  // x".
  return module.name + u' ' + moduleArgument(module.argument, QStringLiteral("sink_name"));
}

}  // namespace

// Splits on spaces and returns the text after the first "key=". A missing key gives an empty
// string, and a value is cut at its first space.
QString moduleArgument(const QString& argument, const QString& key) {
  for (const QString& token : argument.split(u' ', Qt::SkipEmptyParts))
    if (token.startsWith(key + u'=')) return token.mid(key.size() + 1);
  return {};
}

// The pointer points into streams, so it is valid only while the mutex is held and the vector is
// not resized.
PlaybackStreamInfo* FakeSoundServer::State::stream(uint32_t index) {
  const auto found = std::find_if(streams.begin(), streams.end(),
                                  [index](const PlaybackStreamInfo& stream) { return stream.index == index; });
  return found == streams.end() ? nullptr : &*found;
}

uint32_t FakeSoundServer::addStream(State& state, int32_t pid, const QString& sink, const QString& binary) {
  std::lock_guard lock(state.mutex);
  PlaybackStreamInfo stream;
  // Streams and modules both take their index from nextIndex, so their indices never collide.
  stream.index = state.nextIndex++;
  stream.sinkName = sink;
  stream.processID = pid;
  stream.processBinary = binary;
  state.streams.push_back(stream);
  return stream.index;
}

bool FakeSoundServer::isConnected() const {
  std::lock_guard lock(state_->mutex);
  return state_->connected;
}

std::optional<QString> FakeSoundServer::defaultSink() {
  std::lock_guard lock(state_->mutex);
  return state_->defaultSink;
}

std::optional<std::vector<QString>> FakeSoundServer::sinkNames() {
  std::lock_guard lock(state_->mutex);
  return std::vector<QString>(state_->sinks.begin(), state_->sinks.end());
}

std::optional<std::vector<PlaybackStreamInfo>> FakeSoundServer::playbackStreams() {
  std::lock_guard lock(state_->mutex);
  return state_->streams;
}

bool FakeSoundServer::moveStream(uint32_t streamIndex, const QString& sinkName) {
  std::lock_guard lock(state_->mutex);
  PlaybackStreamInfo* stream = state_->stream(streamIndex);
  // For an unknown stream or sink, nothing changes and nothing is logged.
  if (!stream || !state_->sinks.contains(sinkName)) return false;
  stream->sinkName = sinkName;
  state_->log << QStringLiteral("move %1 %2").arg(streamIndex).arg(sinkName);
  return true;
}

std::optional<std::vector<ServerModuleInfo>> FakeSoundServer::modules() {
  // The hook is copied under the lock and run without it, so it may lock the state itself, for
  // instance to add a module before the listing is taken.
  std::function<void()> onListing;
  {
    std::lock_guard lock(state_->mutex);
    onListing = state_->onModuleListing;
  }
  if (onListing) onListing();
  std::lock_guard lock(state_->mutex);
  return state_->modules;
}

std::optional<uint32_t> FakeSoundServer::loadModule(const QString& name, const QString& argument) {
  std::lock_guard lock(state_->mutex);
  // Each refusal uses up one count before any other check and consumes no index.
  if (state_->modulesRefused > 0) {
    --state_->modulesRefused;
    return std::nullopt;
  }
  // The index is consumed here even when the module is then rejected for its name or a missing
  // sink_name.
  const ServerModuleInfo module{state_->nextIndex++, name, argument};
  const QString sink = moduleArgument(argument, QStringLiteral("sink_name"));
  if (name != QStringLiteral("module-null-sink") || sink.isEmpty()) return std::nullopt;
  state_->sinks << sink;
  state_->modules.push_back(module);
  state_->log << QStringLiteral("load ") + moduleLabel(module);
  return module.index;
}

bool FakeSoundServer::unloadModule(uint32_t moduleIndex) {
  std::lock_guard lock(state_->mutex);
  auto& modules = state_->modules;
  const auto found = std::find_if(modules.begin(), modules.end(), [moduleIndex](const ServerModuleInfo& module) {
    return module.index == moduleIndex;
  });
  if (found == modules.end()) return false;
  // As PulseAudio does: a default that goes is replaced, and the streams on
  // a sink that goes are rescued to the default.
  const QString sink = moduleArgument(found->argument, QStringLiteral("sink_name"));
  // A default that goes is replaced by the first remaining sink, or by an empty string when none
  // is left.
  state_->sinks.removeAll(sink);
  if (state_->defaultSink == sink) state_->defaultSink = state_->sinks.value(0);
  for (PlaybackStreamInfo& stream : state_->streams)
    if (stream.sinkName == sink) stream.sinkName = state_->defaultSink;
  state_->log << QStringLiteral("unload ") + moduleLabel(*found);
  // Erased only after logging, because the log label is built from this entry.
  modules.erase(found);
  return true;
}

void FakeSoundServer::watchChanges(std::function<void()> changed) {
  std::lock_guard lock(state_->mutex);
  // Only the latest callback is kept, and nothing in this server calls it.
  state_->changed = std::move(changed);
}

std::unique_ptr<ServerAudioStream> FakeSoundServer::recordSource(const QString& sourceName, const QString&,
                                                                 BlockHandler onBlock, QString&) {
  std::lock_guard lock(state_->mutex);
  // Only a record of this monitor stores its handler as the tap, replacing any earlier one.
  if (sourceName == QStringLiteral("brivora_isolated.monitor")) state_->tap = std::move(onBlock);
  state_->log << QStringLiteral("record ") + sourceName;
  // recordsFlow is read when the stream opens, so changing it later does not affect streams
  // already open.
  return std::make_unique<FakeStream>(state_, QStringLiteral("close record ") + sourceName, state_->recordsFlow);
}

std::unique_ptr<ServerAudioStream> FakeSoundServer::playToSink(const QString& sinkName, const QString&,
                                                               RenderHandler render, QString& error) {
  std::lock_guard lock(state_->mutex);
  // A refusal logs nothing and leaves the previous render handler in place.
  if (state_->playRefused) {
    error = QStringLiteral("refused");
    return nullptr;
  }
  state_->listening = std::move(render);
  state_->log << QStringLiteral("play ") + sinkName;
  return std::make_unique<FakeStream>(state_, QStringLiteral("close play ") + sinkName, true);
}
