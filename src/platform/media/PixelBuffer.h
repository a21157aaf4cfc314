#pragma once

#include "platform/media/RecyclingPool.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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
  // Reads a byte of every page, so that memory another process wrote is
  // mapped here before someone has to read it in a hurry.
  void touchPages() const;

 private:
  int width_;
  int height_;
  std::vector<uint8_t> owned_;
  uint8_t* bytes_;
  std::function<void(uint8_t*)> release_;
};

using PixelBufferRef = std::shared_ptr<PixelBuffer>;

// Recycles buffers of one size (see RecyclingPool).
class PixelBufferPool : public RecyclingPool<PixelBuffer> {
 public:
  // Buffers in memory of their own, unless `make` makes them (never none).
  static std::shared_ptr<PixelBufferPool> create(int width, int height, size_t maximumBuffers, Maker make = {});

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  PixelBufferPool(int width, int height, size_t maximumBuffers, Maker make);

  const int width_;
  const int height_;
};
