/*
 * Turns media times into RTMP millisecond stamps, keeps picture and sound stamps moving forward,
 * and measures the bit rate sent.
 */
#include "live/LiveTimeline.h"

#include <algorithm>
#include <cmath>

namespace LiveTimeline {

uint32_t millisecondsSince(MediaTime base, MediaTime pts) {
  if (!base.isValid() || !pts.isValid()) return 0;
  const MediaTime elapsed = pts - base;
  if (elapsed.value() <= 0) return 0;
  // The product goes through a 128-bit integer so that value times 1000 cannot overflow. The
  // division truncates, so 1001 at timescale 600 gives 1668 ms.
  const auto milliseconds = static_cast<__int128>(elapsed.value()) * 1000 / elapsed.timescale();
  return static_cast<uint32_t>(milliseconds);
}

}  // namespace LiveTimeline

uint32_t LivePictureTimeline::stamp(uint32_t timestampMs) {
  // Compared as a distance, so that the wrap at 2^32 is no step back.
  if (last_ && static_cast<int32_t>(timestampMs - *last_) <= 0) timestampMs = *last_ + 1;
  last_ = timestampMs;
  return timestampMs;
}

void LiveAudioTimeline::add(int64_t frames, uint32_t timestampMs) {
  if (frames <= 0) return;
  const int64_t before = framesAdded_ / framesPerPacket;
  framesAdded_ += frames;
  // Example: a block of 1000 samples, then 1000 more at 50 ms. The total reaches 2000, one frame
  // is completed, and that frame is stamped 50.
  const int64_t completed = framesAdded_ / framesPerPacket - before;
  for (int64_t i = 0; i < completed; ++i) {
    uint32_t stamp = timestampMs + static_cast<uint32_t>(i) * millisecondsPerPacket;
    if (lastStamp_) {
      // Compared as a distance, so that the wrap at 2^32 is no step back.
      const uint32_t earliest = *lastStamp_ + millisecondsPerPacket;
      if (static_cast<int32_t>(stamp - earliest) < 0) stamp = earliest;
    }
    queued_.push_back(stamp);
    lastStamp_ = stamp;
    if (!firstStamp_) firstStamp_ = stamp;
  }
}

std::optional<uint32_t> LiveAudioTimeline::timestampOf(int64_t firstSample) {
  if (firstSample < 0) {
    if (!firstStamp_) return std::nullopt;
    // Rounds up. Example: a priming frame at sample -2048 is two frames early, so with the first
    // stamp at 30 it would fall 42 ms earlier, and it stops at 0.
    const int64_t framesBefore = (-firstSample + framesPerPacket - 1) / framesPerPacket;
    const int64_t earlier = framesBefore * millisecondsPerPacket;
    return *firstStamp_ >= earlier ? static_cast<uint32_t>(*firstStamp_ - earlier) : 0u;
  }
  const int64_t index = firstSample / framesPerPacket;
  while (firstQueued_ < index && !queued_.empty()) {
    queued_.pop_front();
    ++firstQueued_;
  }
  // Earlier frames leave the queue but this one stays, so asking for it again gives the same
  // stamp; a frame already passed gives none.
  if (firstQueued_ != index || queued_.empty()) return std::nullopt;
  return queued_.front();
}

void LiveBitRateSampler::reset(double nowSeconds) {
  lastTime_ = nowSeconds;
  lastBytes_ = 0;
}

std::optional<int> LiveBitRateSampler::sample(double nowSeconds, int64_t totalBytesSent) {
  const double elapsed = nowSeconds - lastTime_;
  if (elapsed < 1.0) return std::nullopt;
  // Clamped at 0, so a total smaller than the last one never gives a negative rate. Example:
  // 500000 bytes over 2 s give 2000 kbit/s.
  const int64_t sent = std::max<int64_t>(0, totalBytesSent - lastBytes_);
  lastTime_ = nowSeconds;
  lastBytes_ = totalBytesSent;
  return static_cast<int>(std::lround(static_cast<double>(sent) * 8 / 1000 / elapsed));
}
