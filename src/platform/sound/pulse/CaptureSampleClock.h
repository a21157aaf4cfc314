#pragma once

#include "core/MediaTime.h"

#include <chrono>
#include <cstdint>

// Stamps captured audio by counting samples from an anchor on the monotonic
// clock, so consecutive buffers are exactly contiguous, and keeps that count
// honest against the wall clock.
//
// For each block the caller estimates when its first sample happened on the
// monotonic clock (arrival time less the audio still queued before it and the
// source's latency). The first block anchors the count there. After that a
// block is stamped where the count says, unless the two disagree by more
// than `tolerance`:
//  - the wall clock is ahead: samples were lost (a dropout, a suspended or
//    moved source), but only when it stays ahead for `confirmation` of
//    audio, read over that time too. A block read late (the reading thread
//    was held up, the server's timing was stale) comes with an estimate
//    tens of milliseconds late while no sample is missing; so do all the
//    blocks that a thread held up for longer reads in a rush when it runs
//    again, however many they are. Re-anchoring there would stamp all the
//    audio after them that much late, and then skip as much of it to catch
//    up. Once lasting, the count moves on by the least that the estimates
//    were ahead meanwhile, leaving a gap;
//  - the count is ahead: more samples came than time passed (a device clock
//    faster than the system's). A clock that runs fast drifts slowly, while
//    a single early estimate (stale timing from a held-up server) says the
//    same of a block that lost nothing: so here too only once the count
//    stays ahead for `confirmation`, read over that time, the least it was
//    ahead meanwhile is skipped from the blocks that come next, so times
//    never go back.
// A block read less than half its length after the one before is part of
// a backlog read in a rush: the backlog may still be coming in, block by
// block, each estimated as late as it is read, so such a block neither
// confirms a disagreement, either way, nor ends one.
// Jitter in the estimates (a few milliseconds) stays well under the
// tolerance and never moves the count.
class CaptureSampleClock {
 public:
  explicit CaptureSampleClock(int32_t sampleRate,
                              std::chrono::milliseconds tolerance = std::chrono::milliseconds(50),
                              std::chrono::milliseconds confirmation = std::chrono::milliseconds(200));

  struct Placement {
    MediaTime presentationTime;  // of the first sample kept, in 1/sampleRate
    int skippedFrames = 0;       // leading frames of the block to leave out
  };
  // `readAt`: when the block was read, on the monotonic clock.
  Placement place(MediaTime estimatedStart, int frameCount, MediaTime readAt);

 private:
  // How long the estimates have disagreed with the count one way, and by how
  // little at least.
  struct Disagreement {
    int64_t forFrames = 0;
    int64_t least = 0;
    MediaTime since;  // when the first block that disagreed was read

    // Notes a block that disagrees by `by` frames; true once that has lasted.
    bool lasts(int64_t by, int frameCount, MediaTime readAt, int64_t confirmationFrames, int32_t sampleRate);
    void clear() { forFrames = 0; }
  };

  const int32_t sampleRate_;
  const int64_t toleranceFrames_;
  const int64_t confirmationFrames_;
  bool anchored_ = false;
  MediaTime lastReadAt_;  // of the block before
  int64_t nextFrame_ = 0;  // the count's time of the next sample, in 1/sampleRate
  Disagreement wallAhead_;
  Disagreement countAhead_;
  int64_t framesToSkip_ = 0;  // of the blocks to come
};
