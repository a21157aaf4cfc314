/*
 * Works out where each audio block goes relative to `next_`, the sample the running count expects
 * next.
 */
#include "platform/media/AudioTimeline.h"

#include <algorithm>

std::optional<AudioTimeline::Placement> AudioTimeline::place(int64_t start, int frames) {
  Placement placement;
  int64_t skipped = 0;
  if (!next_) {
    placement.anchor = std::max<int64_t>(start, 0);
    skipped = *placement.anchor - start;
  } else if (const int64_t drift = start - *next_; drift > tolerance_) {
    placement.silenceBefore = drift;
  } else if (drift < -tolerance_) {
    skipped = -drift;
  }
  if (skipped >= frames) return std::nullopt;
  placement.skippedFrames = static_cast<int>(skipped);
  // Example with tolerance 100, `next_` 1000 and a 480-frame block starting at 1300: 300 frames of
  // silence, and `next_` becomes 1780.
  next_ = (placement.anchor ? *placement.anchor : *next_) + placement.silenceBefore + (frames - skipped);
  return placement;
}
