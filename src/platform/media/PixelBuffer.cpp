#include "platform/media/PixelBuffer.h"

PixelBuffer::PixelBuffer(int width, int height)
    : width_(width), height_(height), bytes_(static_cast<size_t>(width) * height * 4) {}

std::shared_ptr<PixelBufferPool> PixelBufferPool::create(int width, int height, size_t maximumBuffers) {
  return std::shared_ptr<PixelBufferPool>(new PixelBufferPool(width, height, maximumBuffers));
}

PixelBufferPool::PixelBufferPool(int width, int height, size_t maximumBuffers)
    : width_(width), height_(height), maximumBuffers_(maximumBuffers) {}

PixelBufferRef PixelBufferPool::take() {
  std::unique_ptr<PixelBuffer> buffer;
  {
    std::lock_guard lock(mutex_);
    if (!free_.empty()) {
      buffer = std::move(free_.back());
      free_.pop_back();
    } else if (outstanding_ >= maximumBuffers_) {
      return nullptr;
    }
    ++outstanding_;
  }
  if (!buffer) buffer = std::make_unique<PixelBuffer>(width_, height_);
  std::weak_ptr<PixelBufferPool> pool = weak_from_this();
  return PixelBufferRef(buffer.release(), [pool](PixelBuffer* released) {
    if (auto alive = pool.lock()) {
      alive->giveBack(released);
    } else {
      delete released;
    }
  });
}

void PixelBufferPool::giveBack(PixelBuffer* buffer) {
  std::lock_guard lock(mutex_);
  --outstanding_;
  free_.emplace_back(buffer);
}
