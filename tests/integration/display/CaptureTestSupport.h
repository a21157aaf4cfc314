#pragma once

#include "platform/display/ScreenCapture.h"

#include <QRect>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// 0xRRGGBB of a frame's pixel.
uint32_t rgbAt(const PixelBuffer& frame, int x, int y);
// How many pixels of the rectangle differ from that colour by more than
// `tolerance` in a channel.
int countOtherThan(const PixelBuffer& frame, const QRect& rect, uint32_t rgb, int tolerance = 0);
bool isFilledWith(const PixelBuffer& frame, const QRect& rect, uint32_t rgb, int tolerance = 0);

// The first display the service lists; none when it lists none.
std::optional<uint32_t> firstDisplayID(ScreenCaptureService& service);

// Captures a rectangle of the display at its own size, without the pointer.
CaptureConfiguration nativeConfiguration(const QRect& sourceRect);

// Collects what a stream delivers: each frame with a copy of its pixels (so
// the stream's buffer pool never runs dry), and the reasons it stopped.
class FrameRecorder {
 public:
  ScreenCaptureService::FrameHandler frameHandler();
  ScreenCaptureService::StopHandler stopHandler();
  // A started capture of `filter` that delivers here; none, with the reason
  // as a test failure, when it does not start.
  std::unique_ptr<VideoCaptureStream> startStream(ScreenCaptureService& service, const CaptureFilter& filter,
                                                  const CaptureConfiguration& configuration, SerialQueue& queue);

  bool waitForFrames(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(3));
  // Waits for a complete frame after the first `after` frames that passes
  // the check; its index.
  std::optional<size_t> waitForCompleteFrame(
      size_t after, const std::function<bool(const PixelBuffer&)>& check = [](const PixelBuffer&) { return true; },
      std::chrono::milliseconds limit = std::chrono::seconds(3));
  bool waitForStop(std::chrono::milliseconds limit = std::chrono::seconds(3));
  std::vector<VideoFrame> frames() const;
  std::vector<QString> stopReasons() const;

 private:
  template <typename Predicate>
  bool waitFor(std::chrono::milliseconds limit, Predicate predicate);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<VideoFrame> frames_;
  std::vector<QString> stopReasons_;
};
