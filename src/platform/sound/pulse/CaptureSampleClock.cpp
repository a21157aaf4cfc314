#include "platform/sound/pulse/CaptureSampleClock.h"

#include <algorithm>

CaptureSampleClock::CaptureSampleClock(int32_t sampleRate, std::chrono::milliseconds tolerance,
                                       std::chrono::milliseconds confirmation)
    : sampleRate_(sampleRate),
      toleranceFrames_(tolerance.count() * sampleRate / 1000),
      confirmationFrames_(confirmation.count() * sampleRate / 1000) {}

CaptureSampleClock::Placement CaptureSampleClock::place(MediaTime estimatedStart, int frameCount, MediaTime readAt) {
  const int64_t estimate = estimatedStart.convertedTo(sampleRate_).value();
  if (!anchored_) {
    nextFrame_ = estimate;
    anchored_ = true;
  } else if (const int64_t wallAhead = estimate - nextFrame_; wallAhead > toleranceFrames_) {
    if (aheadForFrames_ == 0) aheadSince_ = readAt;
    leastAhead_ = aheadForFrames_ == 0 ? wallAhead : std::min(leastAhead_, wallAhead);
    aheadForFrames_ += frameCount;
    const int64_t readOverFrames = (readAt - aheadSince_).convertedTo(sampleRate_).value();
    if (aheadForFrames_ >= confirmationFrames_ && readOverFrames >= confirmationFrames_) {
      nextFrame_ += leastAhead_;
      aheadForFrames_ = 0;
    }
  } else {
    aheadForFrames_ = 0;
  }
  const int64_t ahead = nextFrame_ - estimate;
  const int skipped = ahead > toleranceFrames_ ? static_cast<int>(std::min<int64_t>(ahead, frameCount)) : 0;
  const Placement placement{MediaTime(nextFrame_, sampleRate_), skipped};
  nextFrame_ += frameCount - skipped;
  return placement;
}
