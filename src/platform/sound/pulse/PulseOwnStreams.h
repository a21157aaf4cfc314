#pragma once

#include "platform/sound/SoundServerControl.h"

#include <atomic>
#include <memory>
#include <vector>

class PulseConnection;
struct pa_stream;

// The streams the sound routing makes for itself: 48 kHz stereo float in
// small blocks, marked with SoundServerControl::ownStreamProperty, pinned to
// the device they were opened on (so the server never carries one onto an
// output or monitor where it would feed back into what it records or plays).
// The handlers run on the connection's loop thread; destroying a stream,
// which must happen before the connection goes, ends them.
class PulseOwnStream : public ServerAudioStream {
 public:
  ~PulseOwnStream() override;

  bool isRunning() const override;
  bool hasFlowed() const override { return flowed_; }

  static std::unique_ptr<ServerAudioStream> record(PulseConnection& connection, const QString& sourceName,
                                                   const QString& streamName, SoundServerControl::BlockHandler onBlock,
                                                   QString& error);
  static std::unique_ptr<ServerAudioStream> play(PulseConnection& connection, const QString& sinkName,
                                                 const QString& streamName, SoundServerControl::RenderHandler render,
                                                 QString& error);

 private:
  PulseOwnStream(PulseConnection& connection, SoundServerControl::BlockHandler onBlock,
                 SoundServerControl::RenderHandler render);

  // With the loop's lock held.
  bool create(const QString& name);
  bool waitUntilReady(const QString& device, QString& error);
  void readAvailable();
  void writeRequested(size_t bytes);

  PulseConnection& connection_;
  const SoundServerControl::BlockHandler onBlock_;
  const SoundServerControl::RenderHandler render_;
  pa_stream* stream_ = nullptr;
  std::vector<float> silence_;  // stands in for holes in what is recorded
  std::atomic<bool> flowed_ = false;
};
