#pragma once

#include "platform/sound/SoundServerControl.h"

#include <chrono>
#include <memory>

// A real server control whose connection a busy machine holds up: every
// `interval`, the handler of a stream it records keeps the connection's
// thread for `holdUp`, so that nothing else on that connection moves
// meanwhile. Everything else goes straight to the real control.
class HeldUpSoundServerControl : public SoundServerControl {
 public:
  HeldUpSoundServerControl(std::unique_ptr<SoundServerControl> real, std::chrono::milliseconds holdUp,
                           std::chrono::milliseconds interval);

  // Connects as `real` does, and holds the control's connection up.
  static Connector connector(Connector real, std::chrono::milliseconds holdUp, std::chrono::milliseconds interval);

  bool isConnected() const override { return real_->isConnected(); }
  std::optional<QString> defaultSink() override { return real_->defaultSink(); }
  std::optional<std::vector<QString>> sinkNames() override { return real_->sinkNames(); }
  std::optional<std::vector<PlaybackStreamInfo>> playbackStreams() override { return real_->playbackStreams(); }
  bool moveStream(uint32_t streamIndex, const QString& sinkName) override {
    return real_->moveStream(streamIndex, sinkName);
  }
  std::optional<std::vector<ServerModuleInfo>> modules() override { return real_->modules(); }
  std::optional<uint32_t> loadModule(const QString& name, const QString& argument) override {
    return real_->loadModule(name, argument);
  }
  bool unloadModule(uint32_t moduleIndex) override { return real_->unloadModule(moduleIndex); }
  void watchChanges(std::function<void()> changed) override { real_->watchChanges(std::move(changed)); }
  std::unique_ptr<ServerAudioStream> recordSource(const QString& sourceName, const QString& streamName,
                                                  BlockHandler onBlock, QString& error) override;
  std::unique_ptr<ServerAudioStream> playToSink(const QString& sinkName, const QString& streamName,
                                                RenderHandler render, QString& error) override {
    return real_->playToSink(sinkName, streamName, std::move(render), error);
  }

 private:
  const std::unique_ptr<SoundServerControl> real_;
  const std::chrono::milliseconds holdUp_;
  const std::chrono::milliseconds interval_;
};
