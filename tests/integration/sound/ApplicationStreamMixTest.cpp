/*
 * Checks ApplicationStreamMix's buffering: each stream waits until it holds the margin's worth of
 * frames, then passes frame for frame into the block given to mixInto. Streams are summed; ended
 * streams play out below the margin and are then dropped; a stream that runs dry counts a
 * shortfall and waits for its margin again; silence fills holes; and the backlog is capped.
 */
#include "platform/sound/pulse/ApplicationStreamMix.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int margin = 4;

// `frames` frames counting up from `first` on the left, down on the right.
std::vector<float> counting(int first, int frames) {
  std::vector<float> interleaved;
  // Interleaved stereo: counting(1, 2) is {1, -1, 2, -2}, so each output frame shows which input
  // frame it came from.
  for (int k = 0; k < frames; ++k) interleaved.insert(interleaved.end(), {float(first + k), -float(first + k)});
  return interleaved;
}

std::vector<float> mixed(ApplicationStreamMix& mix, int frames) {
  // Prefilled with 99, so the zeros the tests expect show that mixInto writes every sample of the
  // block.
  std::vector<float> block(2 * static_cast<size_t>(frames), 99.0f);
  mix.mixInto(block);
  return block;
}

TEST(ApplicationStreamMix, aStreamCountsOnceItsMarginWaitsAndThenPassesFrameForFrame) {
  ApplicationStreamMix mix(margin);
  mix.append(1, counting(1, 3));
  EXPECT_EQ(mixed(mix, 2), std::vector<float>(4, 0.0f)) << "three frames are less than the margin";

  mix.append(1, counting(4, 3));
  // Six frames now exceed the margin, so output starts at the very first frame, with nothing
  // dropped.
  EXPECT_EQ(mixed(mix, 2), counting(1, 2));
  // Late by a block of the monitor's: nothing is lost, the rest follows.
  EXPECT_EQ(mixed(mix, 2), counting(3, 2));
  mix.append(1, counting(7, 4));
  // Frames 5 and 6 were still buffered, so 7 to 10 follow them without a gap.
  EXPECT_EQ(mixed(mix, 4), counting(5, 4));
  EXPECT_EQ(mix.shortfalls(), 0);
}

TEST(ApplicationStreamMix, streamsAreAddedUp) {
  ApplicationStreamMix mix(margin);
  mix.append(1, counting(1, 4));
  mix.append(2, counting(10, 4));
  // Frame by frame: 1 + 10 = 11 and 2 + 11 = 13, with the right channel negated.
  const std::vector<float> expected{11, -11, 13, -13};
  EXPECT_EQ(mixed(mix, 2), expected);
}

TEST(ApplicationStreamMix, anEndedStreamIsPlayedOutAndThenForgotten) {
  ApplicationStreamMix mix(margin);
  mix.append(1, counting(1, 2));
  mix.end(1);
  // Shorter than the margin, and still all of it comes.
  std::vector<float> expected = counting(1, 2);
  expected.insert(expected.end(), {0, 0});
  EXPECT_EQ(mixed(mix, 3), expected);
  EXPECT_EQ(mix.streamCount(), 0u);
  EXPECT_EQ(mix.shortfalls(), 0);
}

TEST(ApplicationStreamMix, aLiveStreamThatFallsShortWaitsForItsMarginAgain) {
  ApplicationStreamMix mix(margin);
  mix.append(1, counting(1, 4));
  std::vector<float> expected = counting(1, 4);
  expected.insert(expected.end(), {0, 0});
  // Five frames are asked of four: the fifth is silence and counts one shortfall.
  EXPECT_EQ(mixed(mix, 5), expected);
  EXPECT_EQ(mix.shortfalls(), 1);
  mix.append(1, counting(5, 2));
  // After the shortfall two frames are below the margin of 4, so silence comes until frames 7 and
  // 8 make four.
  EXPECT_EQ(mixed(mix, 1), std::vector<float>(2, 0.0f));
  mix.append(1, counting(7, 2));
  EXPECT_EQ(mixed(mix, 1), counting(5, 1));
}

TEST(ApplicationStreamMix, holesAreSilenceOfTheirLength) {
  ApplicationStreamMix mix(margin);
  mix.append(1, counting(1, 1));
  mix.appendSilence(1, 2);
  mix.append(1, counting(4, 1));
  const std::vector<float> expected{1, -1, 0, 0, 0, 0, 4, -4};
  EXPECT_EQ(mixed(mix, 4), expected);
}

TEST(ApplicationStreamMix, aMonitorThatStoppedForLongIsNeverMoreThanHalfASecondBehind) {
  ApplicationStreamMix mix(margin);
  // A second of a stream, 10 ms at a time, while the monitor gave nothing.
  for (int k = 0; k < 100; ++k) mix.append(1, counting(1 + 480 * k, 480));
  const float next = mixed(mix, 1)[0];
  // 100 blocks of 480 make 48 000 frames; the next frame is at most 24 000 frames (half a second
  // at 48 kHz) behind the newest, less the margin.
  EXPECT_GE(next, 48'000 - 24'000 - margin);
  EXPECT_LT(next, 48'000);
}

}  // namespace
