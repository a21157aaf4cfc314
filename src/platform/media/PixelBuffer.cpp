/*
 * Manages picture memory, either a zeroed vector of the buffer's own or outside memory handed back
 * through a callback, and creates pools with a default maker.
 */
#include "platform/media/PixelBuffer.h"

// `owned_` is declared before `bytes_`, so it is built first and `bytes_` can point into it.
PixelBuffer::PixelBuffer(int width, int height)
    : width_(width), height_(height), owned_(static_cast<size_t>(width) * height * 4), bytes_(owned_.data()) {}

// `owned_` stays empty here, and `bytes_` is the caller's memory.
PixelBuffer::PixelBuffer(int width, int height, uint8_t* memory, std::function<void(uint8_t*)> release)
    : width_(width), height_(height), bytes_(memory), release_(std::move(release)) {}

// The copy takes no `release_`, so destroying it never frees the other buffer's outside memory.
PixelBuffer::PixelBuffer(const PixelBuffer& other)
    : width_(other.width_),
      height_(other.height_),
      owned_(other.data(), other.data() + other.byteCount()),
      bytes_(owned_.data()) {}

PixelBuffer::~PixelBuffer() {
  if (release_) release_(bytes_);
}

void PixelBuffer::touchPages() const {
  constexpr size_t page = 4096;
  const auto* bytes = static_cast<const volatile uint8_t*>(bytes_);
  // One read per 4096-byte page. The volatile pointer stops the compiler from dropping the reads.
  for (size_t offset = 0; offset < byteCount(); offset += page) (void)bytes[offset];
}

std::shared_ptr<PixelBufferPool> PixelBufferPool::create(int width, int height, size_t maximumBuffers, Maker make) {
  // With no maker given, buffers of the pool's size are made in their own memory.
  if (!make) make = [width, height] { return std::make_unique<PixelBuffer>(width, height); };
  return std::shared_ptr<PixelBufferPool>(new PixelBufferPool(width, height, maximumBuffers, std::move(make)));
}

PixelBufferPool::PixelBufferPool(int width, int height, size_t maximumBuffers, Maker make)
    : RecyclingPool(maximumBuffers, std::move(make)), width_(width), height_(height) {}
