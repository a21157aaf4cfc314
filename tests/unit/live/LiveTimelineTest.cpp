// The live stream's clock: milliseconds from one base for picture and sound,
// the stamps of pictures and of AAC frames cut from blocks of any length, and
// the bit rate.
#include "live/LiveTimeline.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Build a MediaTime from a value and a timescale: nanoseconds or milliseconds.
MediaTime ns(int64_t value) { return {value, 1'000'000'000}; }
MediaTime ms(int64_t value) { return {value, 1000}; }

}  // namespace

TEST(LiveTimeline, millisecondsSinceTheBaseAreTruncatedAndNeverNegative) {
  struct Row {
    const char* what;
    MediaTime base;
    MediaTime pts;
    uint32_t expected;
  };
  // Worked rows: 10,040,999,999 ns minus 10,000,000,000 ns is 40.999999 ms and gives 40; at 48,000
  // per second the base is 480,000 and 1,920 more is 40 ms; an invalid base or time, or a time
  // before the base, gives 0; 2^32 + 5 ms keeps only 5; forty days is 3,456,000,000 ms, which
  // still fits in 32 bits.
  const Row rows[] = {
      {"the base itself", ms(10'000), ms(10'000), 0},
      {"40 ms later", ms(10'000), ms(10'040), 40},
      {"truncated, not rounded", ns(10'000'000'000), ns(10'040'999'999), 40},
      {"another timescale", ms(10'000), MediaTime(480'000 + 1920, 48'000), 40},
      {"before the base", ms(10'000), ms(9'990), 0},
      {"no base", MediaTime::invalid(), ms(10'000), 0},
      {"no time", ms(10'000), MediaTime::invalid(), 0},
      {"past 2^32 ms it wraps", ms(0), ms((int64_t{1} << 32) + 5), 5},
      {"days of nanoseconds", ns(0), ns(int64_t{40} * 86'400 * 1'000'000'000), 3'456'000'000u},
  };
  for (const Row& row : rows) EXPECT_EQ(LiveTimeline::millisecondsSince(row.base, row.pts), row.expected) << row.what;
}

TEST(LivePictureTimeline, eachPictureIsStampedLaterThanTheOneBefore) {
  struct Row {
    const char* what;
    std::vector<uint32_t> times;
    std::vector<uint32_t> stamps;
  };
  // A stamp is the picture's time, or one more than the previous stamp when that time is not
  // later, so 40, 40, 40 becomes 40, 41, 42. Later is judged across the 32-bit wrap: 3 after
  // 0xfffffffe counts as later and is kept, and one more than 0xffffffff is 0.
  const Row rows[] = {
      {"pictures of their own milliseconds keep them", {0, 33, 66, 100}, {0, 33, 66, 100}},
      {"a late tick and the next one in one millisecond", {1131, 1164, 1164, 1197}, {1131, 1164, 1165, 1197}},
      {"three in one millisecond", {40, 40, 40, 80}, {40, 41, 42, 80}},
      {"a picture whose time went back", {100, 90, 133}, {100, 101, 133}},
      {"pictures before the base, all at 0", {0, 0, 0, 5}, {0, 1, 2, 5}},
      {"the wrap at 2^32 is no step back", {0xfffffffeu, 3, 3}, {0xfffffffeu, 3, 4}},
      {"nor is a repeat just before it", {0xffffffffu, 0xffffffffu}, {0xffffffffu, 0}},
  };
  for (const Row& row : rows) {
    LivePictureTimeline timeline;
    std::vector<uint32_t> stamps;
    for (const uint32_t time : row.times) stamps.push_back(timeline.stamp(time));
    EXPECT_EQ(stamps, row.stamps) << row.what;
  }
}

TEST(LiveAudioTimeline, eachBlockStampsTheFramesItCompletes) {
  struct Block {
    int64_t frames;
    uint32_t timestampMs;
  };
  struct Row {
    const char* what;
    std::vector<Block> blocks;
    std::vector<uint32_t> stamps;  // of frames 0, 1, ...
  };
  // The rows take a frame as 1024 samples. A frame gets the time of the block that completes it,
  // and further frames completed by the same block follow 21 ms apart, so 4096 samples at 0 give
  // 0, 21, 42, 63. A stamp is never below the previous one plus 21, even across the wrap: the
  // block at 30 yields 42, and 0xfffffff8 yields 5, which is 0xfffffff0 plus 21 wrapped.
  const Row rows[] = {
      {"one whole frame", {{1024, 100}}, {100}},
      {"a frame and a rest that the next block completes with its own time", {{1500, 100}, {548, 140}}, {100, 140}},
      {"four frames of one block, 21 ms apart", {{4096, 0}}, {0, 21, 42, 63}},
      {"small blocks", {{512, 0}, {512, 11}, {512, 21}, {512, 32}}, {11, 32}},
      {"a block that completes nothing", {{1000, 0}, {20, 20}, {1028, 21}}, {21, 42}},
      {"stamps wrap at 2^32", {{2048, 0xfffffff0u}}, {0xfffffff0u, 5}},
      {"a block stamped before the last frame ended", {{2048, 0}, {1024, 30}}, {0, 21, 42}},
      {"and across the wrap", {{1024, 0xfffffff0u}, {1024, 0xfffffff8u}}, {0xfffffff0u, 5}},
  };
  for (const Row& row : rows) {
    LiveAudioTimeline timeline;
    for (const Block& block : row.blocks) timeline.add(block.frames, block.timestampMs);
    std::vector<uint32_t> stamps;
    // Frames are asked for in order until the first one whose samples have not all arrived.
    for (int64_t frame = 0;; ++frame) {
      const std::optional<uint32_t> stamp = timeline.timestampOf(frame * LiveAudioTimeline::framesPerPacket);
      if (!stamp) break;
      stamps.push_back(*stamp);
    }
    EXPECT_EQ(stamps, row.stamps) << row.what;
  }
}

TEST(LiveAudioTimeline, theEncodersPrimingComesBeforeTheFirstFrame) {
  LiveAudioTimeline timeline;
  EXPECT_FALSE(timeline.timestampOf(-1024)) << "nothing to go by yet";
  timeline.add(2048, 100);
  // Negative positions are the encoder's priming before the first real frame; each 1024 samples
  // back is 21 ms before the first block's time, so 100 gives 79 and then 58.
  EXPECT_EQ(timeline.timestampOf(-1024), 79u);
  EXPECT_EQ(timeline.timestampOf(-2048), 58u);
  EXPECT_EQ(timeline.timestampOf(0), 100u);
  EXPECT_EQ(timeline.timestampOf(1024), 121u);
  EXPECT_FALSE(timeline.timestampOf(2048)) << "its samples have not all come";

  LiveAudioTimeline early;
  early.add(1024, 10);
  // 10 minus 21 would be below zero, so the stamp is held at 0.
  EXPECT_EQ(early.timestampOf(-1024), 0u) << "never below 0";
}

TEST(LiveBitRateSampler, samplesAtMostOnceASecond) {
  LiveBitRateSampler sampler;
  sampler.reset(10.0);
  EXPECT_FALSE(sampler.sample(10.5, 100'000));
  EXPECT_EQ(sampler.sample(12.0, 1'000'000), 4000);  // 1,000,000 bytes over 2 s
  EXPECT_FALSE(sampler.sample(12.9, 1'200'000));
  EXPECT_EQ(sampler.sample(13.0, 1'125'000), 1000);
  EXPECT_EQ(sampler.sample(14.0, 900'000), 0) << "a count that went down is no negative rate";
}
