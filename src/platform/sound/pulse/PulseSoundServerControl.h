#pragma once

#include "platform/sound/SoundServerControl.h"

#include <memory>
#include <utility>

class PulseConnection;
class PulseRequests;

// SoundServerControl over a PulseAudio connection of its own (PipeWire's
// PulseAudio server serves it too).
class PulseSoundServerControl : public SoundServerControl {
 public:
  // Connects to `server` (empty: PULSE_SERVER, then the user's server) each
  // time it is called; none with a reason when the server does not answer.
  static Connector connector(QString server = {});

  explicit PulseSoundServerControl(std::unique_ptr<PulseConnection> connection);
  ~PulseSoundServerControl() override;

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
  // With the loop's lock held: index and name of every sink.
  std::optional<std::vector<std::pair<uint32_t, QString>>> listSinks();
  // With the loop's lock held: one request, answered within the limit.
  PulseRequests request() const;

  const std::unique_ptr<PulseConnection> connection_;
  std::function<void()> changed_;  // guarded by the loop's lock
};
