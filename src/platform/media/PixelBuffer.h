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
  // In memory of its own, zeroed.
  PixelBuffer(int width, int height);
  // In memory someone else made, width * height * 4 bytes, such as memory
  // the display server shares; handed to `release` when the buffer goes.
  PixelBuffer(int width, int height, uint8_t* memory, std::function<void(uint8_t*)> release);
  // A copy is in memory of its own.
  PixelBuffer(const PixelBuffer& other);
  ~PixelBuffer();

  PixelBuffer& operator=(const PixelBuffer&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int bytesPerRow() const { return width_ * 4; }
  uint8_t* data() { return bytes_; }
  const uint8_t* data() const { return bytes_; }
  size_t byteCount() const { return static_cast<size_t>(width_) * height_ * 4; }

 private:
  int width_;
  int height_;
  std::vector<uint8_t> owned_;
  uint8_t* bytes_;
  std::function<void(uint8_t*)> release_;
};

using PixelBufferRef = std::shared_ptr<PixelBuffer>;

// Recycles buffers of one size: a new 1080p buffer costs tens of
// milliseconds in first-touch page faults, a recycled one nothing.
// A buffer returns to the pool when its last user lets go of it.
class PixelBufferPool : public std::enable_shared_from_this<PixelBufferPool> {
 public:
  // Makes a new buffer of the pool's size, never none; called by take(), on
  // its thread.
  using Maker = std::function<std::unique_ptr<PixelBuffer>()>;

  // Buffers in memory of their own, unless `make` makes them.
  static std::shared_ptr<PixelBufferPool> create(int width, int height, size_t maximumBuffers, Maker make = {});

  int width() const { return width_; }
  int height() const { return height_; }
  // None when `maximumBuffers` are all in use.
  PixelBufferRef take();

 private:
  PixelBufferPool(int width, int height, size_t maximumBuffers, Maker make);
  void giveBack(PixelBuffer* buffer);

  const int width_;
  const int height_;
  const size_t maximumBuffers_;
  const Maker make_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<PixelBuffer>> free_;
  size_t outstanding_ = 0;
};
