/*
 * Table-driven checks of the GIF converter's rules: clip length, frame count, frame times, output
 * path and the fitted picture size. Each row pairs inputs with the exact expected result, and a
 * failure prints that row's inputs.
 */
#include "capture/export/GifConverter.h"

#include <gtest/gtest.h>

#include <limits>

using namespace GifConverter;

TEST(GifRules, clipIsTheVideosStartUpToTheLimitAndAtLeastHalfASecond) {
  constexpr double unknown = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    double limit, duration, clip;
  };
  // The half-second floor wins over everything: a 0.2 s video, a 0.1 s limit and an unknown (NaN)
  // duration all give 0.5.
  const Row rows[] = {{25, 3, 3},     {25, 60, 25},       {25, 0.2, 0.5},   {25, 1, 1},
                      {0.1, 10, 0.5}, {25, unknown, 0.5}, {5, unknown, 0.5}};
  // The values are compared exactly, so the function must return these doubles without rounding
  // error.
  for (const Row& row : rows)
    EXPECT_EQ(clipSeconds(row.limit, row.duration), row.clip) << row.limit << " " << row.duration;
}

TEST(GifRules, frameCountDropsTheFractionAndIsAtLeastTwo) {
  struct Row {
    double clip;
    int fps;
    int64_t count;
  };
  // The fraction is dropped before the floor of two applies: 1.5 s at 15 fps is 22.5, which gives
  // 22, while 0.5 s at 3 fps is 1.5, which becomes 1 and is then raised to 2.
  const Row rows[] = {{3, 10, 30},    {25, 10, 250}, {0.5, 10, 5}, {1, 1, 2},
                      {2.99, 10, 29}, {0.5, 3, 2},   {25, 1, 25},  {1.5, 15, 22}};
  for (const Row& row : rows) EXPECT_EQ(frameCount(row.clip, row.fps), row.count) << row.clip << " " << row.fps;
}

TEST(GifRules, picturesAreTakenEveryFrameIntervalOnA600thSecondGrid) {
  struct Row {
    int64_t index;
    int fps;
    double seconds;
  };
  // Times are rounded to the nearest 600th of a second. One frame at 7 fps is 85.7/600, which
  // gives 86/600; two frames is 171.4/600, which gives 171/600.
  const Row rows[] = {{0, 10, 0}, {1, 10, 0.1},        {29, 10, 2.9},      {249, 10, 24.9},
                      {1, 1, 1},  {1, 3, 200.0 / 600}, {1, 7, 86.0 / 600}, {2, 7, 171.0 / 600}};
  for (const Row& row : rows)
    EXPECT_DOUBLE_EQ(frameTime(row.index, row.fps), row.seconds) << row.index << " " << row.fps;
}

TEST(GifRules, gifSitsBesideTheVideoWithOnlyTheLastExtensionReplaced) {
  EXPECT_EQ(gifPathBeside("/videos/lecture.final.mp4"), "/videos/lecture.final.gif");
  EXPECT_EQ(gifPathBeside("/videos/clip.mov"), "/videos/clip.gif");
  EXPECT_EQ(gifPathBeside("/videos/clip"), "/videos/clip.gif");
  // A dot in a folder name is not an extension, so .gif is appended.
  EXPECT_EQ(gifPathBeside("/videos.2024/clip"), "/videos.2024/clip.gif");
  // A name that is nothing but an extension keeps it and gets .gif added.
  EXPECT_EQ(gifPathBeside("/videos/.mp4"), "/videos/.mp4.gif");
  EXPECT_EQ(gifPathBeside("/videos/영상 1.m4v"), "/videos/영상 1.gif");
}

TEST(GifRules, picturesAreScaledDownToFitKeepingTheirShape) {
  struct Row {
    QSize picture;
    QSizeF box;
    QSize fitted;
  };
  // The scale is the smaller of the box's width and height ratios, capped at 1. For 1000x3000 in a
  // 480x320 box it is 320/3000, which gives a width of 106.7, rounded to 107.
  const Row rows[] = {
      {{640, 360}, {720, 720}, {640, 360}},    // never scaled up
      {{1280, 720}, {720, 720}, {720, 405}},   //
      {{1920, 1080}, {720, 720}, {720, 405}},  //
      {{1080, 1920}, {720, 720}, {405, 720}},  //
      {{1920, 1080}, {480, 320}, {480, 270}},  // the thumbnail's box
      {{180, 320}, {480, 320}, {180, 320}},    //
      {{1000, 3000}, {480, 320}, {107, 320}},  //
      {{10000, 1}, {720, 720}, {720, 1}},      // at least one pixel
      {{}, {720, 720}, {}},                    // no picture track
  };
  for (const Row& row : rows) EXPECT_EQ(fittedSize(row.picture, row.box), row.fitted) << row.picture.width();
}
