/*
 * Carries out the stamping the class describes. place() compares each block's estimate with the
 * running sample count. Two Disagreement records, one per direction, decide when a lasting gap
 * moves the count on or turns into frames to skip.
 */
#include "platform/sound/pulse/CaptureSampleClock.h"

#include <algorithm>

// Tolerance and confirmation become frames once; at 48000 Hz the defaults of 50 ms and 200 ms give
// 2400 and 9600 frames.
CaptureSampleClock::CaptureSampleClock(int32_t sampleRate, std::chrono::milliseconds tolerance,
                                       std::chrono::milliseconds confirmation)
    : sampleRate_(sampleRate),
      toleranceFrames_(tolerance.count() * sampleRate / 1000),
      confirmationFrames_(confirmation.count() * sampleRate / 1000) {}

CaptureSampleClock::Placement CaptureSampleClock::place(MediaTime estimatedStart, int frameCount, MediaTime readAt) {
  const int64_t estimate = estimatedStart.convertedTo(sampleRate_).value();
  // Rushed means less than half the block's length of time passed since the last read; a 480-frame
  // block read 200 frames after the one before is rushed.
  const bool rushed = anchored_ && (readAt - lastReadAt_).convertedTo(sampleRate_).value() < frameCount / 2;
  lastReadAt_ = readAt;
  if (!anchored_) {
    nextFrame_ = estimate;
    anchored_ = true;
  } else if (rushed) {
    // Part of a backlog read right after the block before it: its estimate
    // is as late as the rest of the backlog, which is yet to come.
  } else if (const int64_t wallAhead = estimate - nextFrame_; wallAhead > toleranceFrames_) {
    countAhead_.clear();
    if (wallAhead_.lasts(wallAhead, frameCount, readAt, confirmationFrames_, sampleRate_)) nextFrame_ += wallAhead_.least;
  } else if (wallAhead < -toleranceFrames_) {
    wallAhead_.clear();
    if (countAhead_.lasts(-wallAhead, frameCount, readAt, confirmationFrames_, sampleRate_)) {
      framesToSkip_ += countAhead_.least;
    }
  } else {
    wallAhead_.clear();
    countAhead_.clear();
  }
  // A pending skip larger than the block takes all of it and the count stays put; what is left
  // waits for the next blocks.
  const int skipped = static_cast<int>(std::min<int64_t>(framesToSkip_, frameCount));
  framesToSkip_ -= skipped;
  const Placement placement{MediaTime(nextFrame_, sampleRate_), skipped};
  nextFrame_ += frameCount - skipped;
  return placement;
}

bool CaptureSampleClock::Disagreement::lasts(int64_t by, int frameCount, MediaTime readAt, int64_t confirmationFrames,
                                             int32_t sampleRate) {
  if (forFrames == 0) since = readAt;
  // The correction is the smallest disagreement of the run; blocks 3000, 2600 and 2800 ahead give
  // 2600.
  least = forFrames == 0 ? by : std::min(least, by);
  forFrames += frameCount;
  const int64_t readOverFrames = (readAt - since).convertedTo(sampleRate).value();
  // Both the audio covered and the time it was read over must reach confirmation; a confirmed run
  // starts counting again from zero.
  if (forFrames < confirmationFrames || readOverFrames < confirmationFrames) return false;
  forFrames = 0;
  return true;
}
