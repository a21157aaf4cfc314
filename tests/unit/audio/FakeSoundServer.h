#pragma once

#include "platform/sound/SoundServerControl.h"

#include <QStringList>

#include <memory>
#include <mutex>

// A sound server in memory: sinks, application streams, modules (null sinks
// behave like PulseAudio's) and our own streams, with a log of
// every change in order. The state is shared so a test can look at it and
// change it while the code under test owns the server.
class FakeSoundServer : public SoundServerControl {
 public:
  struct State {
    std::mutex mutex;
    QString defaultSink = QStringLiteral("speakers");
    QStringList sinks{QStringLiteral("speakers"), QStringLiteral("headphones")};
    std::vector<PlaybackStreamInfo> streams;
    std::vector<ServerModuleInfo> modules;
    uint32_t nextIndex = 100;
    // "move <stream> <sink>", "load <module> <sink_name>", "unload <same>",
    // "record <source>", "play <sink>", "close record <source>", "close play <sink>".
    QStringList log;

    int modulesRefused = 0;  // the next this many loads fail
    bool playRefused = false;
    bool recordsFlow = true;
    bool connected = true;
    int connections = 0;
    // Runs (without the mutex) at the start of every module listing.
    std::function<void()> onModuleListing;

    std::function<void()> changed;
    BlockHandler tap;         // of the latest record stream of brivora_isolated.monitor
    RenderHandler listening;  // of the latest playback stream

    // With the mutex held.
    PlaybackStreamInfo* stream(uint32_t index);
  };

  explicit FakeSoundServer(std::shared_ptr<State> state) : state_(std::move(state)) {}

  // Adds an application stream and returns its index.
  static uint32_t addStream(State& state, int32_t pid, const QString& sink, const QString& binary = {});

  bool isConnected() const override;
  std::optional<QString> defaultSink() override;
  std::optional<std::vector<QString>> sinkNames() override;
  std::optional<std::vector<PlaybackStreamInfo>> playbackStreams() override;
  bool moveStream(uint32_t streamIndex, const QString& sinkName) override;
  std::optional<std::vector<ServerModuleInfo>> modules() override;
  std::optional<uint32_t> loadModule(const QString& name, const QString& argument) override;
  bool unloadModule(uint32_t moduleIndex) override;
  void watchChanges(std::function<void()> changed) override;
  std::unique_ptr<ServerAudioStream> recordSource(const QString& sourceName, const QString& streamName,
                                                  BlockHandler onBlock, QString& error) override;
  std::unique_ptr<ServerAudioStream> playToSink(const QString& sinkName, const QString& streamName,
                                                RenderHandler render, QString& error) override;

 private:
  const std::shared_ptr<State> state_;
};

// The argument value of `key` in a module argument.
QString moduleArgument(const QString& argument, const QString& key);
