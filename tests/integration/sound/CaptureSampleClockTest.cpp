#include "platform/sound/pulse/CaptureSampleClock.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t rate = 48'000;

// A block estimated to start `milliseconds` after a fixed instant.
MediaTime at(double milliseconds) { return MediaTime::fromSeconds(1000 + milliseconds / 1000, 1'000'000'000); }

TEST(CaptureSampleClock, anchorsTheFirstBlockAtItsEstimate) {
  CaptureSampleClock clock(rate);

  const auto placement = clock.place(at(0), 480, at(0));

  EXPECT_EQ(placement.presentationTime, at(0));
  EXPECT_EQ(placement.presentationTime.timescale(), rate);
  EXPECT_EQ(placement.skippedFrames, 0);
}

TEST(CaptureSampleClock, stampsByCountingSamplesThroughJitter) {
  CaptureSampleClock clock(rate);
  clock.place(at(0), 480, at(0));

  // 10 ms blocks whose estimates wander by up to 40 ms.
  const auto second = clock.place(at(10 + 40), 480, at(10 + 40));
  const auto third = clock.place(at(20 - 40), 480, at(20 - 40));

  EXPECT_EQ(second.presentationTime, at(10));
  EXPECT_EQ(third.presentationTime, at(20));
  EXPECT_EQ(third.skippedFrames, 0);
}

TEST(CaptureSampleClock, reanchorsOnceTheWallClockStaysAheadOfTheCount) {
  CaptureSampleClock clock(rate);
  clock.place(at(0), 480, at(0));

  // 100 ms of samples never came: the count goes on until blocks read over
  // 200 ms have all said so, the least of them by 95 ms.
  for (int block = 0; block < 20; ++block) {
    const MediaTime estimate = at(110 + 10 * block + (block == 7 ? -5 : 0));
    ASSERT_EQ(clock.place(estimate, 480, estimate).presentationTime, at(10 + 10 * block)) << block;
  }
  const auto reanchored = clock.place(at(310), 480, at(310));
  const auto next = clock.place(at(320), 480, at(320));

  EXPECT_EQ(reanchored.presentationTime, at(305));
  EXPECT_EQ(reanchored.skippedFrames, 0);
  EXPECT_EQ(next.presentationTime, at(315));
}

TEST(CaptureSampleClock, aBlockReadLateLeavesTheCountWhereItWas) {
  CaptureSampleClock clock(rate);
  clock.place(at(0), 480, at(0));

  // The reading thread was held up: one block's estimate is 60 ms late,
  // while no sample is missing.
  const auto late = clock.place(at(10 + 60), 480, at(10 + 60));
  const auto next = clock.place(at(20), 480, at(20));
  // Nor do late blocks now and then add up to a lasting lead.
  const auto laterStill = clock.place(at(30 + 60), 480, at(30 + 60));

  EXPECT_EQ(late.presentationTime, at(10));
  EXPECT_EQ(next.presentationTime, at(20));
  EXPECT_EQ(laterStill.presentationTime, at(30));
}

TEST(CaptureSampleClock, theBlocksOfAThreadHeldUpForLongAndReadAtOnceLeaveTheCountWhereItWas) {
  CaptureSampleClock clock(rate);
  clock.place(at(0), 480, at(0));

  // Held up for 400 ms: the 40 blocks that came meanwhile are read over the
  // next 150 ms, as a thread held up again and again reads them, each
  // estimated 400 ms late; and then the next ones on time.
  for (int block = 1; block <= 40; ++block) {
    const auto placement = clock.place(at(400 + 10 * block), 480, at(410 + 150 * block / 40));
    ASSERT_EQ(placement.presentationTime, at(10 * block)) << block;
    ASSERT_EQ(placement.skippedFrames, 0) << block;
  }
  for (int block = 41; block <= 60; ++block) {
    const auto placement = clock.place(at(10 * block), 480, at(10 * block + 10));
    ASSERT_EQ(placement.presentationTime, at(10 * block)) << block;
    ASSERT_EQ(placement.skippedFrames, 0) << block;
  }
}

TEST(CaptureSampleClock, aBacklogThatComesAFewLateBlocksFirstAndTheRestInARushLeavesTheCountWhereItWas) {
  CaptureSampleClock clock(rate);
  clock.place(at(0), 480, at(0));

  // Held up for 300 ms, as a machine that starts many programs at once
  // holds up the sound server and this thread: one block comes late, three
  // more over 200 ms later, and then the rest one right after another. Each
  // is estimated to have begun 10 ms before it was read, so those that come
  // first seem up to 290 ms late; the last of the backlog is on time.
  const auto readAtOfBlock = [](int block) {
    switch (block) {
      case 1: return 100.0;
      case 2: return 300.0;
      case 3: return 306.0;
      case 4: return 312.0;
      default: return 312.0 + 0.02 * (block - 4);
    }
  };
  for (int block = 1; block <= 31; ++block) {
    const double readAt = readAtOfBlock(block);
    const auto placement = clock.place(at(readAt - 10), 480, at(readAt));
    ASSERT_EQ(placement.presentationTime, at(10 * block)) << block;
    ASSERT_EQ(placement.skippedFrames, 0) << block;
  }
  for (int block = 32; block <= 80; ++block) {
    const auto placement = clock.place(at(10 * block), 480, at(10 * block + 10));
    ASSERT_EQ(placement.presentationTime, at(10 * block)) << block;
    ASSERT_EQ(placement.skippedFrames, 0) << block;
  }
}

TEST(CaptureSampleClock, aBlockEstimatedEarlyLosesNothing) {
  CaptureSampleClock clock(rate);
  clock.place(at(0), 480, at(0));

  // The server's timing was stale: one block's estimate is 60 ms early,
  // while every sample came. Its samples are all kept, in order.
  const auto early = clock.place(at(10 - 60), 480, at(10));
  const auto next = clock.place(at(20), 480, at(20));

  EXPECT_EQ(early.presentationTime, at(10));
  EXPECT_EQ(early.skippedFrames, 0);
  EXPECT_EQ(next.presentationTime, at(20));
  EXPECT_EQ(next.skippedFrames, 0);
}

TEST(CaptureSampleClock, skipsWhatTheCountCoveredTooOnceItStaysAhead) {
  CaptureSampleClock clock(rate);
  clock.place(at(0), 480, at(0));

  // More samples came than time passed: every block now says it began 60
  // ms before where the count stands, 65 ms for one of them. The count
  // goes on until blocks read over 200 ms have all said so...
  int block = 1;
  for (; block <= 20; ++block) {
    const MediaTime estimate = at(10 * block - 60 - (block == 7 ? 5 : 0));
    const auto placement = clock.place(estimate, 480, at(10 * block));
    ASSERT_EQ(placement.presentationTime, at(10 * block)) << block;
    ASSERT_EQ(placement.skippedFrames, 0) << block;
  }
  // ...then leaves out the least of it, 60 ms (2880 frames), from the next
  // blocks, and the count is with the wall clock again.
  int skipped = 0;
  for (; block <= 30; ++block) skipped += clock.place(at(10 * block - 60), 480, at(10 * block)).skippedFrames;
  EXPECT_EQ(skipped, 2880);
  const auto after = clock.place(at(10 * block - 60), 480, at(10 * block));
  EXPECT_EQ(after.presentationTime, at(10 * block - 60));
  EXPECT_EQ(after.skippedFrames, 0);
}

}  // namespace
