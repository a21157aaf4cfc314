#pragma once

#include "core/AppError.h"
#include "core/MediaTime.h"
#include "live/LiveSettings.h"
#include "platform/media/PixelBuffer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

// Encodes the session's picture and sound once and publishes them to one or
// two servers. The submit calls come from the writer queue and never wait.
class LiveBroadcast {
 public:
  // Link state and measured bit rate (kb/s), delivered on the main thread.
  using StatusHandler = std::function<void(const LiveSignalQuality& quality, int kbps)>;
  // What the user should know while the broadcast goes on without a part of
  // it (its sound, its second destination), delivered on the main thread.
  using NoticeHandler = std::function<void(const QString& message)>;

  virtual ~LiveBroadcast() = default;

  // Stops any running broadcast first. Errors: domain "BrivoraLive", code 1
  // for an unusable address or key, code 2 when the encoder cannot start.
  virtual std::optional<AppError> startBroadcast(const LiveStreamConfig& config, int width, int height,
                                                 int fps) = 0;
  virtual void stopBroadcast() = 0;
  // Readable from any thread without waiting.
  virtual bool isRunning() const = 0;
  virtual void setStatusHandler(StatusHandler handler) = 0;
  virtual void setNoticeHandler(NoticeHandler handler) = 0;

  virtual void submitVideoPixelBuffer(const PixelBufferRef& frame, MediaTime pts) = 0;
  // Signed 16-bit interleaved stereo at 48 kHz; copied before returning.
  virtual void submitInterleavedPCM16(std::span<const uint8_t> bytes, MediaTime pts) = 0;
};
