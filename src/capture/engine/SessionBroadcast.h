#pragma once

#include "core/AppError.h"
#include "core/MediaTime.h"
#include "live/LiveSettings.h"
#include "platform/media/PixelBuffer.h"

#include <QSize>

#include <mutex>
#include <cstdint>
#include <optional>
#include <span>

class LiveBroadcast;

// The broadcast of a session: started with it, or joined to it while it
// runs and left again.
class SessionBroadcast {
 public:
  // Without a coordinator there is no encoder to run a broadcast.
  explicit SessionBroadcast(LiveBroadcast* coordinator);

  // Broadcast size for a capture of width × height: at most 1920 wide,
  // even, at least 320 × 180.
  static QSize liveSize(int captureWidth, int captureHeight);

  // On the control queue, as a session starts: what a broadcast that joins
  // it is sized by, known without waiting for the writer queue.
  void noteSession(int captureWidth, int captureHeight, int fps, bool audioOnly);
  // The broadcast of a capture of width × height: the coordinator's error,
  // or code 2 when there is none to encode it.
  std::optional<AppError> start(const LiveStreamConfig& config, int captureWidth, int captureHeight, int fps);
  // A broadcast of the running session. Refused (code 3) while an
  // audio-only file is recorded: it has no picture to show.
  std::optional<AppError> join(const LiveStreamConfig& config);
  void stop();
  bool isRunning() const;
  // On the writer queue, only while it runs.
  void sendPicture(const PixelBufferRef& picture, MediaTime time);
  void sendSound(std::span<const uint8_t> interleavedPCM16, MediaTime time);

 private:
  struct Capture {
    int width = 1280;
    int height = 720;
    int fps = 30;
    // An audio-only file has only a token picture that no broadcast may show.
    bool isAudioOnly = false;
  };

  LiveBroadcast* const coordinator_;
  mutable std::mutex captureLock_;
  Capture capture_;  // the control queue sets it, the main thread reads it; under captureLock_
};
