/*
 * Helpers for display-capture tests: colour checks on captured frames, the first display a service
 * lists, a native-size capture configuration, and FrameRecorder. FrameRecorder's handlers append
 * frames and stop reasons under one mutex and notify a condition variable. Its waiting methods
 * block the caller on that variable until a predicate over what was collected holds or the limit
 * passes. frames() and stopReasons() return copies taken under the lock.
 */
#include "CaptureTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Each pixel takes 4 bytes, with red in byte 2, green in byte 1 and blue in byte 0, so they become
// 0xRRGGBB; rows step by bytesPerRow, and y is widened to size_t before the multiply so the offset
// is not computed in int.
uint32_t rgbAt(const PixelBuffer& frame, int x, int y) {
  const uint8_t* pixel = frame.data() + static_cast<size_t>(y) * frame.bytesPerRow() + x * 4;
  return static_cast<uint32_t>(pixel[2]) << 16 | static_cast<uint32_t>(pixel[1]) << 8 | pixel[0];
}

namespace {

// Checks blue, green and red in turn; one channel beyond tolerance fails, so 0x102030 against
// 0x102036 with tolerance 5 fails on blue (6).
bool isNear(uint32_t rgb, uint32_t expected, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int difference = static_cast<int>((rgb >> shift) & 0xff) - static_cast<int>((expected >> shift) & 0xff);
    if (std::abs(difference) > tolerance) return false;
  }
  return true;
}

}  // namespace

int countOtherThan(const PixelBuffer& frame, const QRect& rect, uint32_t rgb, int tolerance) {
  int count = 0;
  // QRect's bottom() and right() are the last row and column, so the bounds are inclusive and a
  // 320×240 rectangle visits 76800 pixels.
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) count += isNear(rgbAt(frame, x, y), rgb, tolerance) ? 0 : 1;
  }
  return count;
}

bool isFilledWith(const PixelBuffer& frame, const QRect& rect, uint32_t rgb, int tolerance) {
  return countOtherThan(frame, rect, rgb, tolerance) == 0;
}

std::optional<uint32_t> firstDisplayID(ScreenCaptureService& service) {
  QString error;
  const std::optional<ShareableContent> content = service.shareableContent(error);
  // The error text is dropped; a failed query and an empty list both give none.
  if (!content || content->displays.empty()) return std::nullopt;
  return content->displays.front().displayID;
}

CaptureConfiguration nativeConfiguration(const QRect& sourceRect) {
  CaptureConfiguration configuration;
  configuration.width = sourceRect.width();
  configuration.height = sourceRect.height();
  configuration.sourceRect = QRectF(sourceRect);
  configuration.showsCursor = false;
  // At most 20 frames per second: one every 0.05 s.
  configuration.minimumFrameInterval = 1.0 / 20;
  return configuration;
}

std::unique_ptr<VideoCaptureStream> FrameRecorder::startStream(ScreenCaptureService& service,
                                                               const CaptureFilter& filter,
                                                               const CaptureConfiguration& configuration,
                                                               SerialQueue& queue) {
  // The handlers capture this, so the recorder must outlive the stream.
  auto stream = service.createStream(filter, configuration, queue, frameHandler(), stopHandler());
  QString error;
  // start is only tried on a stream that was created; when none was, the failure carries an empty
  // reason.
  const bool started = stream && stream->start(error);
  EXPECT_TRUE(started) << error.toStdString();
  return started ? std::move(stream) : nullptr;
}

ScreenCaptureService::FrameHandler FrameRecorder::frameHandler() {
  return [this](const VideoFrame& frame) {
    VideoFrame copy = frame;
    // The deep copy of the pixels is made outside the lock, which covers only the push and the
    // notify.
    if (frame.pixels) copy.pixels = std::make_shared<PixelBuffer>(*frame.pixels);
    std::lock_guard lock(mutex_);
    frames_.push_back(std::move(copy));
    changed_.notify_all();
  };
}

ScreenCaptureService::StopHandler FrameRecorder::stopHandler() {
  return [this](const QString& reason) {
    std::lock_guard lock(mutex_);
    stopReasons_.push_back(reason);
    changed_.notify_all();
  };
}

template <typename Predicate>
bool FrameRecorder::waitFor(std::chrono::milliseconds limit, Predicate predicate) {
  std::unique_lock lock(mutex_);
  // With a predicate, wait_for checks it before waiting and on each wake and returns its last
  // value, so a condition already true returns at once, and a timeout gives false.
  return changed_.wait_for(lock, limit, predicate);
}

bool FrameRecorder::waitForFrames(size_t count, std::chrono::milliseconds limit) {
  return waitFor(limit, [&] { return frames_.size() >= count; });
}

std::optional<size_t> FrameRecorder::waitForCompleteFrame(size_t after,
                                                          const std::function<bool(const PixelBuffer&)>& check,
                                                          std::chrono::milliseconds limit) {
  std::optional<size_t> found;
  waitFor(limit, [&] {
    // Rescans from `after` on each wake until a frame matches; only complete frames are checked,
    // so the pixels of other frames are never read.
    for (size_t i = after; i < frames_.size() && !found; ++i) {
      if (frames_[i].status == VideoFrame::Status::complete && check(*frames_[i].pixels)) found = i;
    }
    return found.has_value();
  });
  return found;
}

bool FrameRecorder::waitForStop(std::chrono::milliseconds limit) {
  return waitFor(limit, [&] { return !stopReasons_.empty(); });
}

// A copy, so the caller can read it while the handlers keep appending.
std::vector<VideoFrame> FrameRecorder::frames() const {
  std::lock_guard lock(mutex_);
  return frames_;
}

std::vector<QString> FrameRecorder::stopReasons() const {
  std::lock_guard lock(mutex_);
  return stopReasons_;
}
