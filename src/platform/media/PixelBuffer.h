#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// A 32-bit BGRA picture, top row first. Buffers are shared by pointer between
// the capture, the compositor, the encoders and the writer; none copies one.
class PixelBuffer {
 public:
  PixelBuffer(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  int bytesPerRow() const { return width_ * 4; }
  uint8_t* data() { return bytes_.data(); }
  const uint8_t* data() const { return bytes_.data(); }
  size_t byteCount() const { return bytes_.size(); }

 private:
  int width_;
  int height_;
  std::vector<uint8_t> bytes_;
};

using PixelBufferRef = std::shared_ptr<PixelBuffer>;

// Recycles buffers of one size: a new 1080p buffer costs tens of
// milliseconds in first-touch page faults, a recycled one nothing.
// A buffer returns to the pool when its last user lets go of it.
class PixelBufferPool : public std::enable_shared_from_this<PixelBufferPool> {
 public:
  static std::shared_ptr<PixelBufferPool> create(int width, int height, size_t maximumBuffers);

  int width() const { return width_; }
  int height() const { return height_; }
  // None when `maximumBuffers` are all in use.
  PixelBufferRef take();

 private:
  PixelBufferPool(int width, int height, size_t maximumBuffers);
  void giveBack(PixelBuffer* buffer);

  const int width_;
  const int height_;
  const size_t maximumBuffers_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<PixelBuffer>> free_;
  size_t outstanding_ = 0;
};
