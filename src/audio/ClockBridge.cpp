/*
 * Implements the bridge as a fixed ring of interleaved stereo frames under one mutex. write
 * appends and trims the oldest frames when the ring is full or when no read has come for
 * absentFrames. read interpolates from the oldest waiting frames at a fractional position that
 * moves by ratio_ per output frame. Each running read feeds adjustRatio, which once per quarter
 * second compares the smallest reserve seen with the water marks and sets the next ratio. drop is
 * the only way frames leave, and it keeps previous_ as the frame before the oldest.
 */
#include "audio/ClockBridge.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int channels = 2;
// 12,000 frames: the stretch of reading over which the least reserve is measured.
constexpr int windowFrames = ClockBridge::sampleRate / 4;
// An error of E frames moves the ratio by E / 480,000 and at most by 0.002: a reserve 480 frames
// over the high mark gives a ratio of 1.001.
constexpr double correctionSeconds = 10.0;
constexpr double largestDeviation = 0.002;
// The interpolation looks at the frame before and two after the one it starts from.
constexpr int framesAhead = 3;

// Catmull-Rom between y1 (t = 0) and y2 (t = 1).
float interpolate(float y0, float y1, float y2, float y3, float t) {
  // Coefficients of the cubic through y1 and y2 whose slopes come from the neighbours; t = 0 gives
  // y1 and t = 1 gives y2.
  const float a = -0.5f * y0 + 1.5f * y1 - 1.5f * y2 + 0.5f * y3;
  const float b = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
  const float c = -0.5f * y0 + 0.5f * y2;
  return ((a * t + b) * t + c) * t + y1;
}

}  // namespace

ClockBridge::ClockBridge(Timing timing)
    : timing_(timing), buffer_(static_cast<size_t>(timing.capacityFrames) * channels, 0.0f), leastWaiting_(INT_MAX) {}

void ClockBridge::write(std::span<const float> interleaved) {
  const int frames = static_cast<int>(interleaved.size() / channels);
  if (frames == 0) return;
  std::lock_guard lock(lock_);
  const int capacity = timing_.capacityFrames;
  // A block longer than the whole ring keeps only its newest capacity frames; source then points
  // at the first of those.
  const int kept = std::min(frames, capacity);
  // Room is made by dropping the oldest frames, which also moves previous_ forward.
  if (count_ + kept > capacity) drop(count_ + kept - capacity);
  const float* source = interleaved.data() + static_cast<size_t>(frames - kept) * channels;
  for (int k = 0; k < kept; ++k) {
    const size_t at = static_cast<size_t>((first_ + count_ + k) % capacity) * channels;
    buffer_[at] = source[k * channels];
    buffer_[at + 1] = source[k * channels + 1];
  }
  count_ += kept;
  // Capped so that a long stretch with no reads cannot overflow the counter.
  writtenSinceRead_ = std::min(writtenSinceRead_ + frames, INT_MAX / 2);
  if (writtenSinceRead_ > timing_.absentFrames) {
    // Nobody reads: keep only what a returning reader starts with.
    hasRunDry_ = false;
    started_ = false;
    if (count_ > timing_.primeFrames) drop(count_ - timing_.primeFrames);
  }
}

void ClockBridge::read(std::span<float> interleaved) {
  const int frames = static_cast<int>(interleaved.size() / channels);
  std::lock_guard lock(lock_);
  writtenSinceRead_ = 0;
  // Starting needs at least framesAhead frames even when primeFrames is smaller, because each
  // output frame reads three waiting frames.
  if (!started_ && count_ >= std::max(timing_.primeFrames, framesAhead)) {
    // A fresh start is never later than the priming asks; after running dry
    // what came late is all read, in order.
    if (!hasRunDry_) drop(count_ - timing_.primeFrames);
    hasRunDry_ = false;
    started_ = true;
    position_ = 0;
    ratio_ = 1;
    leastWaiting_ = INT_MAX;
    readInWindow_ = 0;
  }
  int k = 0;
  for (; started_ && k < frames; ++k) {
    // Fewer than three waiting frames cannot be interpolated. The bridge stops, counts an underrun
    // and fills the rest with silence; a later read restarts it once the priming is met.
    if (count_ < framesAhead) {
      started_ = false;
      hasRunDry_ = true;
      ++underruns_;
      break;
    }
    const auto t = static_cast<float>(position_);
    for (int channel = 0; channel < channels; ++channel) {
      // At t = 0 this is the waiting frame itself, unchanged.
      interleaved[static_cast<size_t>(k) * channels + channel] =
          interpolate(previous_[channel], waiting(0, channel), waiting(1, channel), waiting(2, channel), t);
    }
    // At ratio 1 the position stays 0, so each frame passes unchanged and one frame is dropped per
    // output frame; at 1.002 the fraction adds up to one extra dropped frame about every 500
    // reads.
    position_ += ratio_;
    const int passed = static_cast<int>(position_);
    if (passed > 0) {
      drop(passed);
      position_ -= passed;
    }
  }
  std::fill(interleaved.begin() + static_cast<std::ptrdiff_t>(k) * channels, interleaved.end(), 0.0f);
  if (started_) adjustRatio(frames);
}

void ClockBridge::reset() {
  std::lock_guard lock(lock_);
  first_ = 0;
  count_ = 0;
  // The ratio, the window and underruns_ are left as they are; the next start resets the ratio and
  // the window.
  previous_[0] = previous_[1] = 0;
  started_ = false;
  hasRunDry_ = false;
  writtenSinceRead_ = 0;
}

int ClockBridge::waitingFrames() const {
  std::lock_guard lock(lock_);
  return count_;
}

double ClockBridge::ratio() const {
  std::lock_guard lock(lock_);
  return ratio_;
}

int64_t ClockBridge::underruns() const {
  std::lock_guard lock(lock_);
  return underruns_;
}

float ClockBridge::waiting(int frame, int channel) const {
  return buffer_[static_cast<size_t>((first_ + frame) % timing_.capacityFrames) * channels + channel];
}

void ClockBridge::drop(int frames) {
  frames = std::min(frames, count_);
  if (frames <= 0) return;
  // The last dropped frame becomes y0 for the next interpolation.
  previous_[0] = waiting(frames - 1, 0);
  previous_[1] = waiting(frames - 1, 1);
  first_ = (first_ + frames) % timing_.capacityFrames;
  count_ -= frames;
}

void ClockBridge::adjustRatio(int readFrames) {
  leastWaiting_ = std::min(leastWaiting_, count_);
  readInWindow_ += readFrames;
  if (readInWindow_ < windowFrames) return;
  // How far the reserve is out of its bounds: too much waiting is read
  // faster, too little slower.
  const int error = leastWaiting_ < timing_.lowWaterFrames    ? leastWaiting_ - timing_.lowWaterFrames
                    : leastWaiting_ > timing_.highWaterFrames ? leastWaiting_ - timing_.highWaterFrames
                                                              : 0;
  ratio_ = 1.0 + std::clamp(error / (correctionSeconds * sampleRate), -largestDeviation, largestDeviation);
  leastWaiting_ = INT_MAX;
  readInWindow_ = 0;
}
