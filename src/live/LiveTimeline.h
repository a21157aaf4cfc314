#pragma once

#include "core/MediaTime.h"

#include <cstdint>
#include <deque>
#include <optional>

// The clock of a live stream: milliseconds since the first picture or sound,
// whichever came first, as 32-bit RTMP timestamps.
namespace LiveTimeline {

// `pts` less `base`, truncated to whole milliseconds; before the base is 0.
// Past 2^32 ms (about 49.7 days) the count wraps, as RTMP timestamps do.
uint32_t millisecondsSince(MediaTime base, MediaTime pts);

}  // namespace LiveTimeline

// Stamps the pictures of a live stream. RTMP carries whole milliseconds, and
// a server's recorder or a player takes a picture stamped no later than the
// one before as out of order (FFmpeg refuses it, an ingest may cut the
// stream there). Two pictures less than a millisecond apart, as a capture
// tick that came late and the next one on time give, would share a stamp:
// the later one is stamped a millisecond after the one before.
class LivePictureTimeline {
 public:
  // The stamp of the next picture, whose own time is `timestampMs`.
  uint32_t stamp(uint32_t timestampMs);

 private:
  std::optional<uint32_t> last_;
};

// Stamps the AAC frames of a live stream. Sound comes in blocks of any length
// with the time of their first sample; the encoder cuts it into frames of
// 1024 samples. The first frame a block completes carries that block's time,
// even when some of its samples came with the block before, and each further
// frame of the block 21 ms more; a frame lasts 21⅓ ms, so every block sets
// the clock right again. A block stamped earlier than that, because the
// blocks overlap, never moves a frame before the end of the one before.
class LiveAudioTimeline {
 public:
  static constexpr int framesPerPacket = 1024;
  static constexpr uint32_t millisecondsPerPacket = 21;

  // A block of `frames` samples per channel whose first one is at `timestampMs`.
  void add(int64_t frames, uint32_t timestampMs);
  // The time of the encoded frame that begins at sample `firstSample`, counted
  // from the first block's first sample. A frame before that (the encoder's
  // priming) comes 21 ms per frame before the first, never below 0. None for
  // a frame whose samples have not all come yet.
  std::optional<uint32_t> timestampOf(int64_t firstSample);

 private:
  int64_t framesAdded_ = 0;
  // The times of the frames completed and not yet asked for, from the frame
  // at index firstQueued_ on.
  std::deque<uint32_t> queued_;
  int64_t firstQueued_ = 0;
  std::optional<uint32_t> firstStamp_;
  std::optional<uint32_t> lastStamp_;
};

// The bit rate the publishers reach together, sampled at most once a second.
class LiveBitRateSampler {
 public:
  void reset(double nowSeconds);
  // kbit/s of the bytes sent since the last sample, rounded; none until a
  // second has passed since it.
  std::optional<int> sample(double nowSeconds, int64_t totalBytesSent);

 private:
  double lastTime_ = 0;
  int64_t lastBytes_ = 0;
};
