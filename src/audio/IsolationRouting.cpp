/*
 * Creates a private null sink at the recording rate, moves chosen playback streams between it and
 * the real output, checks that the setup still stands, and puts the streams back. load records the
 * default output as the real output and loads the module, which gives sort, isIntact and restore
 * something to work against. restore only moves streams, while unload only removes the module. The
 * static sweep finds modules left by an earlier run through their module name and sink_name
 * argument, moves their streams back and unloads them.
 */
#include "audio/IsolationRouting.h"

#include <QStringList>

#include <algorithm>

const QString IsolationRouting::isolatedSinkName = QStringLiteral("brivora_isolated");

namespace {

const QString nullSinkModule = QStringLiteral("module-null-sink");
const QString deviceName = QStringLiteral("Brivora Isolator Device");

// The recording rate, so the tap needs no conversion on its way to the
// bridges.
QString nullSinkArgument() {
  return QStringLiteral(
             "sink_name=%1 rate=48000 channels=2 format=float32le "
             "sink_properties='device.description=\"%2\"'")
      .arg(IsolationRouting::isolatedSinkName, deviceName);
}

// Splits on spaces, so the value runs up to the next space; it is empty when the key is absent.
QString argumentValue(const QString& argument, const QString& key) {
  const QString prefix = key + u'=';
  for (const QString& token : argument.split(u' ', Qt::SkipEmptyParts))
    if (token.startsWith(prefix)) return token.mid(prefix.size());
  return {};
}

// Both the module name and the sink_name must match, so other null sinks on the server are left
// alone.
bool isOurModule(const ServerModuleInfo& module) {
  return module.name == nullSinkModule &&
         argumentValue(module.argument, QStringLiteral("sink_name")) == IsolationRouting::isolatedSinkName;
}

}  // namespace

IsolationRouting::IsolationRouting(SoundServerControl& server) : server_(server) {}

bool IsolationRouting::load(QString& error) {
  // A sink of an earlier run that still stands would take our name.
  sweepLeftovers(server_);
  const std::optional<QString> output = server_.defaultSink();
  // Our own sink as the default is refused, since it cannot serve as the real output.
  if (!output || output->isEmpty() || *output == isolatedSinkName) {
    error = QStringLiteral("The sound server has no output to isolate the application from");
    return false;
  }
  realOutput_ = *output;
  // Empty on refusal: realOutput_ is then set but no module exists, and unload does nothing.
  module_ = server_.loadModule(nullSinkModule, nullSinkArgument());
  if (!module_) {
    error = QStringLiteral("The sound server refused to load %1 %2").arg(nullSinkModule, nullSinkArgument());
    return false;
  }
  return true;
}

std::vector<uint32_t> IsolationRouting::sort(const std::vector<PlaybackStreamInfo>& streams,
                                             const std::set<uint32_t>& isolated) {
  std::vector<uint32_t> refused;
  for (const PlaybackStreamInfo& stream : streams) {
    if (stream.isOwn) continue;
    const bool isIsolated = isolated.contains(stream.index);
    // Only streams on the real output are moved in; an isolated stream on some other output stays
    // there.
    if (isIsolated && stream.sinkName == realOutput_) {
      // Moves the server refuses are handed back to the caller; failed moves back are not
      // reported.
      if (!server_.moveStream(stream.index, isolatedSinkName)) refused.push_back(stream.index);
    } else if (!isIsolated && stream.sinkName == isolatedSinkName) {
      // No longer the application's.
      server_.moveStream(stream.index, realOutput_);
    }
  }
  return refused;
}

bool IsolationRouting::isIntact() {
  const std::optional<QString> output = server_.defaultSink();
  const std::optional<std::vector<ServerModuleInfo>> modules = server_.modules();
  // False when the default output has changed, the module list cannot be read, or nothing was
  // loaded; otherwise true only while the loaded index still appears in the list.
  if (!output || *output != realOutput_ || !modules || !module_) return false;
  return std::any_of(modules->begin(), modules->end(),
                     [this](const ServerModuleInfo& module) { return module.index == *module_; });
}

void IsolationRouting::restore() {
  if (const std::optional<QString> destination = outputToReturnTo(server_, realOutput_))
    moveBack(server_, *destination);
}

void IsolationRouting::unload() {
  if (module_) server_.unloadModule(*module_);
  // Cleared whatever the unload gives, so a second call does nothing.
  module_.reset();
}

void IsolationRouting::sweepLeftovers(SoundServerControl& server) {
  const std::optional<std::vector<ServerModuleInfo>> modules = server.modules();
  if (!modules) return;
  std::vector<uint32_t> leftovers;
  for (const ServerModuleInfo& module : *modules)
    if (isOurModule(module)) leftovers.push_back(module.index);
  if (leftovers.empty()) return;
  // No real output is passed, so only a usable default output can take the streams.
  if (const std::optional<QString> destination = outputToReturnTo(server, {})) moveBack(server, *destination);
  for (const uint32_t module : leftovers) server.unloadModule(module);
}

// The default output, where the isolated streams came from and where they
// would be now had they not been isolated; the real output when the default
// is gone; none when there is neither, and the server takes them wherever it
// can once our sink goes.
std::optional<QString> IsolationRouting::outputToReturnTo(SoundServerControl& server, const QString& realOutput) {
  const std::optional<QString> output = server.defaultSink();
  // Our own sink is never a destination, even when it has become the default.
  if (output && !output->isEmpty() && *output != isolatedSinkName) return output;
  const std::vector<QString> sinks = server.sinkNames().value_or(std::vector<QString>());
  if (!realOutput.isEmpty() && std::find(sinks.begin(), sinks.end(), realOutput) != sinks.end()) return realOutput;
  return std::nullopt;
}

void IsolationRouting::moveBack(SoundServerControl& server, const QString& destination) {
  for (const PlaybackStreamInfo& stream : server.playbackStreams().value_or(std::vector<PlaybackStreamInfo>()))
    if (!stream.isOwn && stream.sinkName == isolatedSinkName) server.moveStream(stream.index, destination);
}
