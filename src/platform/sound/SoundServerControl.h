#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// One application stream playing to an output (a sink-input).
struct PlaybackStreamInfo {
  uint32_t index = 0;
  QString sinkName;
  int32_t processID = 0;  // 0 when the client did not say
  QString processBinary;
  QString applicationID;
  // Made by this program's sound routing (marked with `ownStreamProperty`).
  bool isOwn = false;

  bool operator==(const PlaybackStreamInfo&) const = default;
};

struct ServerModuleInfo {
  uint32_t index = 0;
  QString name;
  QString argument;

  bool operator==(const ServerModuleInfo&) const = default;
};

// A stream of this program's own on the sound server; closing it (or
// destroying it) ends its callbacks.
class ServerAudioStream {
 public:
  virtual ~ServerAudioStream() = default;
  // Connected and not failed since.
  virtual bool isRunning() const = 0;
  // Sound went through it at least once: the server is serving it.
  virtual bool hasFlowed() const = 0;
};

// What the sound server offers for moving application streams between
// outputs, loading routing modules, and recording or playing a stream of our
// own. Every call is synchronous, bounded in time, and made from one thread
// at a time; none is made from inside a stream callback.
class SoundServerControl {
 public:
  // Stream property carried by every stream this program's routing makes,
  // so that they are never moved nor counted as an application's.
  static constexpr const char* ownStreamProperty = "brivora.isolation";

  // Interleaved stereo float at 48 kHz; the server converts to and from it.
  using BlockHandler = std::function<void(std::span<const float> interleaved)>;
  using RenderHandler = std::function<void(std::span<float> interleaved)>;
  // Makes a connected control, or none with the reason.
  using Connector = std::function<std::unique_ptr<SoundServerControl>(QString& error)>;

  virtual ~SoundServerControl() = default;

  // False once the connection is lost; the object is then of no further use.
  virtual bool isConnected() const = 0;

  virtual std::optional<QString> defaultSink() = 0;
  virtual std::optional<std::vector<QString>> sinkNames() = 0;
  virtual std::optional<std::vector<PlaybackStreamInfo>> playbackStreams() = 0;
  virtual bool moveStream(uint32_t streamIndex, const QString& sinkName) = 0;

  virtual std::optional<std::vector<ServerModuleInfo>> modules() = 0;
  // The new module's index, or none when the server refused it.
  virtual std::optional<uint32_t> loadModule(const QString& name, const QString& argument) = 0;
  virtual bool unloadModule(uint32_t moduleIndex) = 0;

  // Calls `changed` (on a thread of the server connection, so it must only
  // post) whenever playback streams, modules or the default output change.
  virtual void watchChanges(std::function<void()> changed) = 0;

  // Records a source (a sink's monitor) with no volume applied. The stream
  // name is what the sound settings show.
  virtual std::unique_ptr<ServerAudioStream> recordSource(const QString& sourceName, const QString& streamName,
                                                          BlockHandler onBlock, QString& error) = 0;
  // Plays to one sink and stays there; `render` fills every block asked for.
  virtual std::unique_ptr<ServerAudioStream> playToSink(const QString& sinkName, const QString& streamName,
                                                        RenderHandler render, QString& error) = 0;
};
