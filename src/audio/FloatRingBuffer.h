#pragma once

#include <cstddef>
#include <mutex>
#include <span>
#include <vector>

// Carries mono float samples from one thread to another with a bounded delay:
// what is missing reads as silence, and when more than 0.15 s (at 48 kHz)
// would wait, the oldest samples go so that 0.1 s waits. Safe from any thread;
// allocates nothing after construction.
class FloatRingBuffer {
 public:
  static constexpr int defaultCapacity = 96'000;
  static constexpr int minimumCapacity = 4'800;  // also what the latency cap leaves
  static constexpr int trimThreshold = 7'200;

  explicit FloatRingBuffer(int capacity = defaultCapacity);

  void write(std::span<const float> samples);
  // Fills every element: stored samples first, zeros after them.
  void read(std::span<float> destination);
  void reset();

  int capacity() const { return capacity_; }
  int availableCount() const;

 private:
  std::vector<float> buffer_;
  int readIndex_ = 0;
  int writeIndex_ = 0;
  int availableCount_ = 0;
  const int capacity_;
  mutable std::mutex lock_;
};
