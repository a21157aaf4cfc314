#pragma once

#include "live/LiveBroadcast.h"

// Stands in for the broadcast coordinator while this build has no RTMP
// client: every start is refused with a message that says so, so a live
// request fails visibly instead of claiming an encoder fault.
class LiveBroadcastUnavailable final : public LiveBroadcast {
 public:
  std::optional<AppError> startBroadcast(const LiveStreamConfig& config, int width, int height, int fps) override;
  void stopBroadcast() override {}
  bool isRunning() const override { return false; }
  void setStatusHandler(StatusHandler) override {}
  void submitVideoPixelBuffer(const PixelBufferRef&, MediaTime) override {}
  void submitInterleavedPCM16(std::span<const uint8_t>, MediaTime) override {}
};
