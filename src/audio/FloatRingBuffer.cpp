/*
 * Keeps mono samples in a fixed ring with read and write indices and a count, all under one mutex;
 * write trims first and then stores, and read pads with zeros.
 */
#include "audio/FloatRingBuffer.h"

#include <algorithm>

FloatRingBuffer::FloatRingBuffer(int capacity)
    : buffer_(static_cast<size_t>(std::max(capacity, minimumCapacity)), 0.0f),
      capacity_(std::max(capacity, minimumCapacity)) {}

void FloatRingBuffer::write(std::span<const float> samples) {
  if (samples.empty()) return;
  std::lock_guard lock(lock_);
  const long long n = static_cast<long long>(samples.size());
  // With 7,000 waiting and 500 arriving, 7,500 is over 7,200, so 2,700 of the oldest go. That
  // leaves 4,300, plus the 500 new ones makes 4,800.
  if (availableCount_ + n > trimThreshold) {
    const int drop = static_cast<int>(std::min<long long>(availableCount_ + n - minimumCapacity, availableCount_));
    readIndex_ = (readIndex_ + drop) % capacity_;
    availableCount_ -= drop;
  }
  for (float sample : samples) {
    // When the ring is full, the oldest sample gives way so that the newest ones are kept.
    if (availableCount_ == capacity_) {
      readIndex_ = (readIndex_ + 1) % capacity_;
      --availableCount_;
    }
    buffer_[static_cast<size_t>(writeIndex_)] = sample;
    writeIndex_ = (writeIndex_ + 1) % capacity_;
    ++availableCount_;
  }
}

void FloatRingBuffer::read(std::span<float> destination) {
  std::lock_guard lock(lock_);
  for (float& sample : destination) {
    if (availableCount_ > 0) {
      sample = buffer_[static_cast<size_t>(readIndex_)];
      readIndex_ = (readIndex_ + 1) % capacity_;
      --availableCount_;
    } else {
      sample = 0.0f;
    }
  }
}

void FloatRingBuffer::reset() {
  std::lock_guard lock(lock_);
  readIndex_ = 0;
  writeIndex_ = 0;
  availableCount_ = 0;
}

int FloatRingBuffer::availableCount() const {
  std::lock_guard lock(lock_);
  return availableCount_;
}
