#include "platform/media/PixelBuffer.h"

PixelBuffer::PixelBuffer(int width, int height)
    : width_(width), height_(height), owned_(static_cast<size_t>(width) * height * 4), bytes_(owned_.data()) {}

PixelBuffer::PixelBuffer(int width, int height, uint8_t* memory, std::function<void(uint8_t*)> release)
    : width_(width), height_(height), bytes_(memory), release_(std::move(release)) {}

PixelBuffer::PixelBuffer(const PixelBuffer& other)
    : width_(other.width_),
      height_(other.height_),
      owned_(other.data(), other.data() + other.byteCount()),
      bytes_(owned_.data()) {}

PixelBuffer::~PixelBuffer() {
  if (release_) release_(bytes_);
}

std::shared_ptr<PixelBufferPool> PixelBufferPool::create(int width, int height, size_t maximumBuffers, Maker make) {
  return std::shared_ptr<PixelBufferPool>(new PixelBufferPool(width, height, maximumBuffers, std::move(make)));
}

PixelBufferPool::PixelBufferPool(int width, int height, size_t maximumBuffers, Maker make)
    : width_(width), height_(height), maximumBuffers_(maximumBuffers), make_(std::move(make)) {}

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
  if (!buffer) buffer = make_ ? make_() : std::make_unique<PixelBuffer>(width_, height_);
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
