/*
 * Checks FloatRingBuffer's contract through its public calls. Capacity has a floor of 4800 and a
 * default of 96000, missing samples read as zeros, old samples are dropped once too many wait, an
 * overlong block keeps its tail, and order survives the wrap-around.
 */
#include "audio/FloatRingBuffer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// Consecutive values starting at `first`, so a value read back shows which sample survived.
std::vector<float> ramp(int count, float first = 1.0f) {
  std::vector<float> samples(count);
  std::iota(samples.begin(), samples.end(), first);
  return samples;
}

std::vector<float> readBack(FloatRingBuffer& ring, int count) {
  // Filled with -1 so any slot that read leaves untouched would show instead of passing for
  // silence.
  std::vector<float> out(count, -1.0f);
  ring.read(out);
  return out;
}

}  // namespace

TEST(FloatRingBuffer, capacityHasAFloor) {
  EXPECT_EQ(FloatRingBuffer().capacity(), 96'000);
  EXPECT_EQ(FloatRingBuffer(100).capacity(), 4'800);
  EXPECT_EQ(FloatRingBuffer(4'800).capacity(), 4'800);
  EXPECT_EQ(FloatRingBuffer(4'801).capacity(), 4'801);
}

TEST(FloatRingBuffer, missingSamplesReadAsSilence) {
  FloatRingBuffer ring;
  EXPECT_EQ(readBack(ring, 1024), std::vector<float>(1024, 0.0f));
  EXPECT_EQ(ring.availableCount(), 0);

  ring.write(ramp(300));
  const auto out = readBack(ring, 1024);
  EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 300), ramp(300));
  EXPECT_EQ(std::vector<float>(out.begin() + 300, out.end()), std::vector<float>(724, 0.0f));

  ring.write(ramp(10));
  ring.reset();
  EXPECT_EQ(readBack(ring, 4), std::vector<float>(4, 0.0f));
  // An empty write is allowed and adds nothing.
  ring.write({});
  EXPECT_EQ(ring.availableCount(), 0);
}

// The latency cap: above 7200 waiting samples the oldest go so that 4800 wait.
TEST(FloatRingBuffer, latencyCap) {
  struct Row {
    int stored;
    int incoming;
    int waitingAfter;
    float oldestAfter;  // value of the first sample left (stored ones count from 1)
  };
  // In the first row, 7000 + 512 = 7512 is above 7200, so 2712 oldest samples go and sample 2713
  // is read first. The last two rows show that only samples already stored are dropped: in the
  // third, all 3000 go and 6000 wait, and a single block above 7200 stays whole.
  const Row rows[] = {
      {7000, 512, 4800, 2713.0f},  // drops the 2712 oldest
      {7000, 200, 7200, 1.0f},     // 7200 is not above the threshold
      {3000, 6000, 6000, 100001.0f},  // everything stored goes
      {0, 7201, 7201, 100001.0f},
  };
  for (const Row& row : rows) {
    FloatRingBuffer ring;
    ring.write(ramp(row.stored));
    ring.write(ramp(row.incoming, 100'001.0f));
    EXPECT_EQ(ring.availableCount(), row.waitingAfter) << row.stored << "+" << row.incoming;
    EXPECT_EQ(readBack(ring, 1).front(), row.oldestAfter) << row.stored << "+" << row.incoming;
  }
}

// 100000 is over the 96000 capacity, so the first 4000 are dropped and reading starts at 4001.
TEST(FloatRingBuffer, aBlockLongerThanTheCapacityKeepsItsTail) {
  FloatRingBuffer ring;
  ring.write(ramp(100'000));
  EXPECT_EQ(ring.availableCount(), 96'000);
  EXPECT_EQ(readBack(ring, 96'000), ramp(96'000, 4'001.0f));
}

// Rounds of 3000 in a 4800-sample ring make the positions wrap during the second round.
TEST(FloatRingBuffer, keepsOrderAcrossTheWrapAround) {
  FloatRingBuffer ring(4'800);
  for (int round = 0; round < 5; ++round) {
    ring.write(ramp(3'000, round * 10'000.0f));
    EXPECT_EQ(readBack(ring, 3'000), ramp(3'000, round * 10'000.0f));
  }
}
