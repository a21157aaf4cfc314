#include "BenchFigures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(BenchFigures, SpreadOfARoundsFigure) {
  struct Case {
    const char* what;
    std::vector<double> values;
    Spread expected;
  };
  const Case cases[] = {
      {"no rounds", {}, {0, 0, 0}},
      {"one round", {7}, {7, 7, 7}},
      {"an odd count, unsorted", {148, 19, 68}, {68, 19, 148}},
      {"an even count: the mean of the middle two", {11, 4, 6, 7}, {6.5, 4, 11}},
      {"repeated values", {2, 2, 36, 0, 2}, {2, 0, 36}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Spread spread = spreadOf(c.values);
    EXPECT_DOUBLE_EQ(spread.median, c.expected.median);
    EXPECT_DOUBLE_EQ(spread.least, c.expected.least);
    EXPECT_DOUBLE_EQ(spread.most, c.expected.most);
  }
}

// Times in the writer's 1/90000 s, and in FLV's milliseconds.
constexpr double ticks = 1.0 / 90'000;
constexpr double milliseconds = 1.0 / 1000;

TEST(BenchFigures, ChangedPicturesLostFromATracksTimes) {
  struct Case {
    const char* what;
    std::vector<int64_t> times;
    double secondsPerUnit;
    int fps;
    int frames;
    int lost;
  };
  const Case cases[] = {
      {"no pictures", {}, ticks, 60, 0, 0},
      {"every interval at 60 fps", {0, 1500, 3000, 4500, 6000}, ticks, 60, 5, 0},
      {"two intervals without a picture", {0, 1500, 6000, 7500}, ticks, 60, 4, 2},
      // Woke late after the third, then grabbed three back to back: the
      // frames are all there, the two moments missed are not.
      {"a late grabber catching up", {0, 1500, 3000, 7500, 7900, 8300, 9000}, ticks, 60, 7, 2},
      {"times rounded to milliseconds", {0, 17, 33, 50, 67, 83}, milliseconds, 60, 6, 0},
      {"at 30 fps, one lost after a start late by a second", {90'000, 93'000, 99'000}, ticks, 30, 3, 1},
      {"a first picture that shows after a later one", {3000, 0, 1500}, ticks, 60, 3, 0},
      // Half an interval late, then the others a little early and late in
      // turn: a grid laid from the first picture would take that jitter
      // for lost pictures.
      {"a first picture that came half an interval late", {800, 1700, 2800, 4700, 5800, 7700}, ticks, 60, 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FileFrames found = framesAt(c.times, c.secondsPerUnit, c.fps);
    EXPECT_EQ(found.frames, c.frames);
    EXPECT_EQ(found.lost, c.lost);
  }
}

}  // namespace
