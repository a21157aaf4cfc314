#include "audio/IsolationRouting.h"

#include <QStringList>

#include <algorithm>

const QString IsolationRouting::isolatedSinkName = QStringLiteral("brivora_isolated");
const QString IsolationRouting::othersSinkName = QStringLiteral("brivora_others");

namespace {

const QString nullSinkModule = QStringLiteral("module-null-sink");
const QString loopbackModule = QStringLiteral("module-loopback");
const QString deviceName = QStringLiteral("Brivora Isolator Device");
// Low enough that the rest of the system is not heard late next to the
// picture, with room for a busy machine.
constexpr int loopbackLatencyMsec = 50;

bool isOurSink(const QString& sinkName) {
  return sinkName == IsolationRouting::isolatedSinkName || sinkName == IsolationRouting::othersSinkName;
}

// The recording rate, so the monitors need no conversion on their way to the
// rings and the capture.
QString nullSinkArgument(const QString& sinkName, const QString& description) {
  return QStringLiteral(
             "sink_name=%1 rate=48000 channels=2 format=float32le "
             "sink_properties='device.description=\"%2\"'")
      .arg(sinkName, description);
}

// Pinned at both ends: were the real output to go, the server would otherwise
// carry the loopback onto the new default, brivora_others itself.
QString loopbackArgument(const QString& realOutput) {
  const QString marker = QStringLiteral("%1=1").arg(QString::fromLatin1(SoundServerControl::ownStreamProperty));
  return QStringLiteral(
             "source=%1 sink=%2 latency_msec=%3 source_dont_move=true sink_dont_move=true "
             "sink_input_properties=%4 source_output_properties=%4")
      .arg(IsolationRouting::monitorOf(IsolationRouting::othersSinkName), realOutput)
      .arg(loopbackLatencyMsec)
      .arg(marker);
}

QString argumentValue(const QString& argument, const QString& key) {
  const QString prefix = key + u'=';
  for (const QString& token : argument.split(u' ', Qt::SkipEmptyParts))
    if (token.startsWith(prefix)) return token.mid(prefix.size());
  return {};
}

bool isOurModule(const ServerModuleInfo& module) {
  if (module.name == nullSinkModule) return isOurSink(argumentValue(module.argument, QStringLiteral("sink_name")));
  return module.name == loopbackModule && argumentValue(module.argument, QStringLiteral("source")) ==
                                              IsolationRouting::monitorOf(IsolationRouting::othersSinkName);
}

}  // namespace

IsolationRouting::IsolationRouting(SoundServerControl& server) : server_(server) {}

bool IsolationRouting::load(QString& error) {
  // A routing of an earlier run that still stands would take our names.
  sweepLeftovers(server_);
  const std::optional<QString> output = server_.defaultSink();
  if (!output || output->isEmpty() || isOurSink(*output)) {
    error = QStringLiteral("The sound server has no output to isolate the application from");
    return false;
  }
  realOutput_ = *output;
  const std::pair<QString, QString> modules[] = {
      {nullSinkModule, nullSinkArgument(isolatedSinkName, deviceName)},
      {nullSinkModule, nullSinkArgument(othersSinkName, deviceName + QStringLiteral(" (other sounds)"))},
      {loopbackModule, loopbackArgument(realOutput_)}};
  for (const auto& [name, argument] : modules) {
    const std::optional<uint32_t> index = server_.loadModule(name, argument);
    if (!index) {
      error = QStringLiteral("The sound server refused to load %1 %2").arg(name, argument);
      unload();
      return false;
    }
    loadedModules_.push_back(*index);
  }
  return true;
}

bool IsolationRouting::switchOver(const std::vector<PlaybackStreamInfo>& streams, const std::set<uint32_t>& isolated,
                                  QString& error) {
  if (!server_.setDefaultSink(othersSinkName)) {
    error = QStringLiteral("The sound server did not take %1 as its default output").arg(othersSinkName);
    return false;
  }
  const std::vector<uint32_t> refused = sort(streams, isolated);
  if (std::any_of(refused.begin(), refused.end(), [&](uint32_t index) { return isolated.contains(index); })) {
    error = QStringLiteral("An audio stream of the application cannot be moved");
    return false;
  }
  return true;
}

std::vector<uint32_t> IsolationRouting::sort(const std::vector<PlaybackStreamInfo>& streams,
                                             const std::set<uint32_t>& isolated) {
  std::vector<uint32_t> refused;
  std::map<uint32_t, QString> origins;
  for (const PlaybackStreamInfo& stream : streams) {
    if (stream.isOwn) continue;
    const auto known = origins_.find(stream.index);
    QString origin = known != origins_.end() ? known->second : originOf(stream);
    QString destination;
    if (isolated.contains(stream.index)) {
      destination = isolatedSinkName;
    } else if (stream.sinkName == isolatedSinkName || stream.sinkName == realOutput_) {
      // No longer the application's, or played straight to the real output,
      // where it would be heard but not recorded.
      destination = origin == realOutput_ ? othersSinkName : origin;
    }
    if (!destination.isEmpty() && destination != stream.sinkName && !server_.moveStream(stream.index, destination)) {
      refused.push_back(stream.index);
      destination = stream.sinkName;
    }
    const QString& now = destination.isEmpty() ? stream.sinkName : destination;
    if (now != origin) origins.emplace(stream.index, std::move(origin));
  }
  origins_ = std::move(origins);
  return refused;
}

bool IsolationRouting::isIntact() {
  const std::optional<QString> output = server_.defaultSink();
  const std::optional<std::vector<ServerModuleInfo>> modules = server_.modules();
  if (!output || *output != othersSinkName || !modules) return false;
  return std::all_of(loadedModules_.begin(), loadedModules_.end(), [&](uint32_t index) {
    return std::any_of(modules->begin(), modules->end(),
                       [index](const ServerModuleInfo& module) { return module.index == index; });
  });
}

void IsolationRouting::restore() {
  const std::vector<QString> sinks = server_.sinkNames().value_or(std::vector<QString>());
  const auto exists = [&sinks](const QString& sink) {
    return std::find(sinks.begin(), sinks.end(), sink) != sinks.end();
  };
  const std::optional<QString> output = server_.defaultSink();
  QString fallback;
  if (output && !isOurSink(*output)) {
    fallback = *output;  // the user picked it meanwhile
  } else if (exists(realOutput_) && server_.setDefaultSink(realOutput_)) {
    fallback = realOutput_;
  }
  const std::vector<PlaybackStreamInfo> streams = server_.playbackStreams().value_or(std::vector<PlaybackStreamInfo>());
  for (const PlaybackStreamInfo& stream : streams) {
    if (stream.isOwn || !isOurSink(stream.sinkName)) continue;
    const auto origin = origins_.find(stream.index);
    const QString destination = origin != origins_.end() && exists(origin->second) ? origin->second : fallback;
    // Without a destination the server rescues the stream when our sink goes.
    if (!destination.isEmpty()) server_.moveStream(stream.index, destination);
  }
  origins_.clear();
}

void IsolationRouting::unload() {
  for (auto module = loadedModules_.rbegin(); module != loadedModules_.rend(); ++module) server_.unloadModule(*module);
  loadedModules_.clear();
}

void IsolationRouting::sweepLeftovers(SoundServerControl& server) {
  const std::optional<std::vector<ServerModuleInfo>> modules = server.modules();
  if (!modules) return;
  IsolationRouting leftovers(server);
  std::vector<uint32_t> loopbacks;
  for (const ServerModuleInfo& module : *modules) {
    if (!isOurModule(module)) continue;
    if (module.name == loopbackModule) {
      leftovers.realOutput_ = argumentValue(module.argument, QStringLiteral("sink"));
      loopbacks.push_back(module.index);
    } else {
      leftovers.loadedModules_.push_back(module.index);
    }
  }
  // As they were loaded, so that unloading takes the loopback first.
  leftovers.loadedModules_.insert(leftovers.loadedModules_.end(), loopbacks.begin(), loopbacks.end());
  if (leftovers.loadedModules_.empty()) return;
  if (leftovers.realOutput_.isEmpty()) {
    // No loopback left to say which output was the real one: any of the others.
    for (const QString& sink : server.sinkNames().value_or(std::vector<QString>()))
      if (!isOurSink(sink)) {
        leftovers.realOutput_ = sink;
        break;
      }
  }
  leftovers.restore();
  leftovers.unload();
}

QString IsolationRouting::originOf(const PlaybackStreamInfo& stream) const {
  return isOurSink(stream.sinkName) || stream.sinkName.isEmpty() ? realOutput_ : stream.sinkName;
}
