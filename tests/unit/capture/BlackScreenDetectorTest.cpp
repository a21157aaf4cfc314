/*
 * Checks BlackScreenDetector with BGRA frames and a fake clock that the fixture moves forward by
 * hand. The detector looks at a frame at most once every 1.5 s, samples a 15 × 15 grid of points,
 * and calls the frame black when fewer than three points have a channel above 5. Three black
 * checks in a row turn the warning on; between checks it returns the last verdict without reading
 * pixels. reset() makes the next frame be examined at once and starts the count again, and frames
 * 16 pixels or less on a side use up a check without changing the count.
 */
#include "capture/compositor/BlackScreenDetector.h"

#include <gtest/gtest.h>

namespace {

void setPixel(PixelBuffer& frame, int x, int y, uint8_t blue, uint8_t green, uint8_t red) {
  // Pixels are 4 bytes in blue, green, red, alpha order, and rows step by bytesPerRow(), which may
  // be wider than width × 4.
  uint8_t* bytes = frame.data() + y * frame.bytesPerRow() + x * 4;
  bytes[0] = blue;
  bytes[1] = green;
  bytes[2] = red;
  bytes[3] = 255;
}

// Grid points are numbered 1 ... 15 in each direction.
void lightGridPoint(PixelBuffer& frame, int column, int row) {
  // Integer division puts point 1 of a 333-pixel width at x = 333 / 16 = 20.
  setPixel(frame, frame.width() * column / 16, frame.height() * row / 16, 200, 200, 200);
}

void fill(PixelBuffer& frame, uint8_t blue, uint8_t green, uint8_t red) {
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) setPixel(frame, x, y, blue, green, red);
  }
}

class BlackScreenDetectorTest : public ::testing::Test {
 protected:
  // The clock starts at zero: the first check must not depend on it.
  double now = 0;
  // The detector reads `now` through this lambda, so moving `now` is the only way time passes for
  // it.
  BlackScreenDetector detector{[this] { return now; }};
  PixelBuffer black{320, 180};

  // The 1.5 s default is exactly one check interval, so each call here leads to a fresh
  // examination.
  bool inspectLater(const PixelBuffer& frame, double seconds = 1.5) {
    now += seconds;
    return detector.inspect(frame);
  }
  // The verdict after three checks of the same frame, 1.5 s apart.
  bool verdictOfThreeChecks(const PixelBuffer& frame) {
    detector.inspect(frame);
    inspectLater(frame);
    return inspectLater(frame);
  }
};

TEST_F(BlackScreenDetectorTest, theThirdBlackCheckInARowTurnsTheWarningOn) {
  EXPECT_FALSE(detector.inspect(black));
  EXPECT_FALSE(inspectLater(black));
  EXPECT_TRUE(inspectLater(black));
  EXPECT_TRUE(inspectLater(black));
}

TEST_F(BlackScreenDetectorTest, betweenChecksTheLastVerdictStandsWithoutLooking) {
  PixelBuffer bright(320, 180);
  fill(bright, 255, 255, 255);
  ASSERT_TRUE(verdictOfThreeChecks(black));
  EXPECT_TRUE(inspectLater(bright, 0.1));
  EXPECT_TRUE(inspectLater(bright, 1.39));  // 1.49 s after the last check
  // The total is now 1.5 s, so this check examines the bright frame and the verdict turns off at
  // once.
  EXPECT_FALSE(inspectLater(bright, 0.01));
}

TEST_F(BlackScreenDetectorTest, theFirstFrameAfterResetIsExaminedAtOnce) {
  ASSERT_TRUE(verdictOfThreeChecks(black));
  detector.reset();
  EXPECT_FALSE(inspectLater(black, 0));  // examined: the count starts again at one
  EXPECT_FALSE(inspectLater(black));
  EXPECT_TRUE(inspectLater(black));
}

TEST_F(BlackScreenDetectorTest, aPictureNeedsThreeBrightGridPoints) {
  struct Row {
    int brightPoints;
    bool black;
  };
  for (const Row row : {Row{0, true}, Row{1, true}, Row{2, true}, Row{3, false}, Row{225, false}}) {
    SCOPED_TRACE(row.brightPoints);
    detector.reset();
    PixelBuffer frame(333, 177);  // sizes that 16 does not divide
    // Points are lit row by row, 15 per row, so 225 lights the whole grid.
    for (int i = 0; i < row.brightPoints; ++i) lightGridPoint(frame, 1 + i % 15, 1 + i / 15);
    EXPECT_EQ(verdictOfThreeChecks(frame), row.black);
  }
}

TEST_F(BlackScreenDetectorTest, onlyTheGridPointsAreRead) {
  PixelBuffer frame(333, 177);
  // Each lit pixel sits one to the right of a diagonal grid point, so none are sampled and the
  // frame still reads black.
  for (int i = 1; i <= 15; ++i) setPixel(frame, 333 * i / 16 + 1, 177 * i / 16, 255, 255, 255);
  EXPECT_TRUE(verdictOfThreeChecks(frame));
}

TEST_F(BlackScreenDetectorTest, aChannelAboveFiveIsNotBlackAndAlphaIsIgnored) {
  struct Row {
    uint8_t blue, green, red;
    bool black;
  };
  const Row rows[] = {{5, 5, 5, true}, {6, 0, 0, false}, {0, 6, 0, false}, {0, 0, 6, false}, {0, 0, 0, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << int(row.blue) << ',' << int(row.green) << ',' << int(row.red));
    detector.reset();
    PixelBuffer frame(320, 180);
    fill(frame, row.blue, row.green, row.red);  // alpha 255 everywhere
    EXPECT_EQ(verdictOfThreeChecks(frame), row.black);
  }
}

TEST_F(BlackScreenDetectorTest, aBrightCheckStartsTheCountAgain) {
  PixelBuffer bright(320, 180);
  fill(bright, 0, 0, 255);
  detector.inspect(black);
  inspectLater(black);
  EXPECT_FALSE(inspectLater(bright));
  EXPECT_FALSE(inspectLater(black));
  EXPECT_FALSE(inspectLater(black));
  EXPECT_TRUE(inspectLater(black));
}

TEST_F(BlackScreenDetectorTest, framesOfSixteenPixelsOrLessUseUpTheCheckAndKeepTheCount) {
  for (const auto& [width, height] : {std::pair{16, 180}, std::pair{320, 16}, std::pair{1, 1}, std::pair{0, 0}}) {
    SCOPED_TRACE(testing::Message() << width << 'x' << height);
    detector.reset();
    const PixelBuffer small(width, height);
    detector.inspect(black);
    inspectLater(black);
    EXPECT_FALSE(inspectLater(small));
    // Only 1.0 s has passed since the small frame, so no new examination happens here.
    EXPECT_FALSE(inspectLater(black, 1.0));  // not examined: the small frame used up the check
    EXPECT_TRUE(inspectLater(black, 0.5));   // the third black check: the count was kept
  }
}

// 17 × 17 is the smallest size tried that is examined; its new buffer reads black on all three
// checks.
TEST_F(BlackScreenDetectorTest, seventeenPixelsAreExamined) { EXPECT_TRUE(verdictOfThreeChecks(PixelBuffer(17, 17))); }

}  // namespace
