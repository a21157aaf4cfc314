/*
 * Tests SoundHandOff, which collects sound blocks from put until take empties them in arrival
 * order. put returns true exactly once, when the waiting sound first spans the wait given to the
 * constructor; it returns false after that until take is called again. Each block carries the
 * generation it was put with.
 */
#include "capture/engine/SoundHandOff.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A 10 ms block, as the sound server sends them, stamped `index` blocks in.
AudioSampleBuffer block(int index) {
  AudioSampleBuffer buffer;
  // 48 kHz and 2 channels; the two flags are passed as they are.
  buffer.format = {48'000, 2, true, false};
  buffer.frameCount = 480;
  // A single zeroed plane of 480 frames × 8 bytes, which is 4 bytes per sample across the two
  // channels.
  buffer.planes.emplace_back(size_t{480} * 8, uint8_t{0});
  // Block i starts 480 × i frames in, so it lasts 10 ms and blocks are back to back.
  buffer.presentationTime = MediaTime(480 * index, 48'000);
  return buffer;
}

std::vector<MediaTime> timesOf(const std::vector<SoundHandOff::Block>& blocks) {
  std::vector<MediaTime> times;
  for (const SoundHandOff::Block& taken : blocks) times.push_back(taken.buffer.presentationTime);
  return times;
}

}  // namespace

TEST(SoundHandOff, theWriterIsAskedOnceTheSoundWaitingSpansTheWaitAndNotAgainUntilItTakes) {
  SoundHandOff handOff(50ms);
  // Blocks 0 to 3 cover 0 to 40 ms; block 4 brings the span to 50 ms, which equals the wait.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(handOff.put(block(i), 7)) << i;
  EXPECT_TRUE(handOff.put(block(4), 7));
  // Asked already: more sound only joins what waits.
  EXPECT_FALSE(handOff.put(block(5), 7));

  std::vector<SoundHandOff::Block> taken;
  handOff.take(taken);
  EXPECT_EQ(timesOf(taken), (std::vector<MediaTime>{MediaTime(0, 48'000), MediaTime(480, 48'000),
                                                    MediaTime(960, 48'000), MediaTime(1440, 48'000),
                                                    MediaTime(1920, 48'000), MediaTime(2400, 48'000)}));
  EXPECT_EQ(taken.front().generation, 7u);

  // Taking, for whatever reason the writer ran, starts the count again.
  for (int i = 6; i < 10; ++i) EXPECT_FALSE(handOff.put(block(i), 8)) << i;
  handOff.take(taken);
  EXPECT_EQ(taken.size(), 4u);
  EXPECT_EQ(taken.back().generation, 8u);
  handOff.take(taken);
  EXPECT_TRUE(taken.empty());
}

TEST(SoundHandOff, withoutAWaitTheWriterIsAskedForTheFirstBlockAfterEachTake) {
  // A zero wait is met by any single block, so the first put after each take asks the writer.
  SoundHandOff handOff(0ms);
  EXPECT_TRUE(handOff.put(block(0), 1));
  EXPECT_FALSE(handOff.put(block(1), 1));
  std::vector<SoundHandOff::Block> taken;
  handOff.take(taken);
  EXPECT_EQ(taken.size(), 2u);
  EXPECT_TRUE(handOff.put(block(2), 1));
}
