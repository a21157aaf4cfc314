/*
 * Checks a rational media time made of a tick count over a timescale. Sums across timescales stay
 * exact, and equality and ordering compare the instant itself. An invalid time, which is the
 * default, spreads through arithmetic and sorts below every valid time.
 */
#include "core/MediaTime.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MediaTime, arithmeticAcrossTimescalesIsExact) {
  const MediaTime oneSecondOfAudio(48'000, 48'000);
  const MediaTime frame(1, 30);
  // 48000/48000 is one second, and adding 1/30 gives 31/30.
  EXPECT_EQ(oneSecondOfAudio + frame, MediaTime(31, 30));
  EXPECT_EQ((oneSecondOfAudio + frame).seconds(), 31.0 / 30.0);
  EXPECT_EQ(MediaTime(1024, 48'000) - MediaTime(1024, 48'000), MediaTime::zero());
  // Adding 48000 one-sample steps lands exactly on one second.
  MediaTime t = MediaTime::zero();
  for (int i = 0; i < 48'000; ++i) t = t + MediaTime(1, 48'000);
  EXPECT_EQ(t, MediaTime(1, 1));
  // Timescales whose common multiple does not fit fall back to nanoseconds.
  const MediaTime odd = MediaTime(1, 1'000'003) + MediaTime(1, 999'983);
  EXPECT_EQ(odd.timescale(), 1'000'000'000);
}

TEST(MediaTime, orderingAndInvalidTimes) {
  EXPECT_LT(MediaTime(1, 30), MediaTime(1601, 48'000));
  EXPECT_GT(MediaTime(2, 1), MediaTime(1999, 1000));
  EXPECT_EQ(MediaTime(1, 2), MediaTime(24'000, 48'000));
  EXPECT_FALSE(MediaTime::invalid().isValid());
  EXPECT_FALSE((MediaTime::invalid() + MediaTime(1, 1)).isValid());
  EXPECT_LT(MediaTime::invalid(), MediaTime(-5, 1));
  EXPECT_EQ(MediaTime::invalid(), MediaTime());
}

TEST(MediaTime, conversionRoundsToTheNearestTick) {
  EXPECT_EQ(MediaTime::fromSeconds(1.5, 1000), MediaTime(1500, 1000));
  // 90000 / 48000 gives the fractional tick count, which is rounded to the nearest tick on both
  // sides of zero.
  EXPECT_EQ(MediaTime(1, 48'000).convertedTo(90'000).value(), 2);    // 1.875 ticks
  EXPECT_EQ(MediaTime(-1, 48'000).convertedTo(90'000).value(), -2);  // symmetric
  EXPECT_FALSE(MediaTime::fromSeconds(std::nan(""), 1000).isValid());
}
