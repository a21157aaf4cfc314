/*
 * Checks the round webcam inset drawn into a recorded picture. Its diameter comes from a clamped
 * fraction of the picture's shorter side. Its margin and ring width scale with the picture but
 * have floors. Its centre sits one margin plus one radius from the chosen corner. Drawing crops
 * the camera image to its centred square, clips it to a circle with a ring around it, and blends
 * camera and ring over two pixels. Camera images eight pixels or less on a side are not drawn.
 */
#include "CompositorTestFrames.h"

#include "capture/compositor/WebcamInset.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <limits>

namespace {

const QRgb grey = qRgb(128, 128, 128);
const QRgb red = qRgb(255, 0, 0);
const QRgb blue = qRgb(0, 0, 255);
// (0.22, 0.90, 0.50) at 0.95, replacing the picture under it.
const QRgb ringColor = qRgb(53, 218, 121);

// 640 x 480 with blue bands where the centred square crop cuts the sides.
QImage camera() {
  QImage image(640, 480, QImage::Format_RGB32);
  image.fill(blue);
  QPainter(&image).fillRect(80, 0, 480, 480, red);
  return image;
}

QImage greyPicture(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(grey);
  return picture;
}

TEST(WebcamInset, diameterIsAClampedShareOfTheShorterSide) {
  struct Row {
    int width, height;
    double fraction, diameter;
  };
  // The fraction is held to 0.14–0.32, where NaN or +∞ reads as 0.32 and −∞ as 0.14, then
  // multiplied by the shorter side. The result is capped at 420 and raised to at least 96. So 640
  // × 360 at 0.14 gives 50.4, which becomes 96, and 1080 × 1920 uses 1080.
  const Row rows[] = {
      {1920, 1080, 0.05, 151.2},  // lifted to 0.14
      {1920, 1080, 0.5, 345.6},   // cut to 0.32
      {3840, 2160, 0.32, 420},    // 691.2 cut to 420
      {1920, 1080, std::numeric_limits<double>::quiet_NaN(), 345.6},
      {1920, 1080, std::numeric_limits<double>::infinity(), 345.6},
      {1280, 720, 0.2, 144},
      {640, 360, 0.14, 96},  // 50.4 lifted to 96
      {1080, 1920, 0.2, 216},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.width << 'x' << row.height << " at " << row.fraction);
    EXPECT_NEAR(WebcamInset::diameter(row.width, row.height, row.fraction), row.diameter, 1e-9);
  }
  EXPECT_EQ(WebcamInset::clampedFraction(std::numeric_limits<double>::quiet_NaN()), 0.32);
  EXPECT_EQ(WebcamInset::clampedFraction(-std::numeric_limits<double>::infinity()), 0.14);
}

TEST(WebcamInset, marginAndRingWidthHaveFloors) {
  // The margin is 34.56 at 1920 × 1080, while 640 × 360 is raised to the floor of 20. The ring is
  // 0.024 of the diameter (345.6 gives 8.2944), and 100 gives 2.4, which is raised to the floor of
  // 3.
  EXPECT_NEAR(WebcamInset::margin(1920, 1080), 34.56, 1e-9);
  EXPECT_NEAR(WebcamInset::margin(640, 360), 20, 1e-9);
  EXPECT_NEAR(WebcamInset::ringWidth(345.6), 8.2944, 1e-9);
  EXPECT_NEAR(WebcamInset::ringWidth(100), 3, 1e-9);
}

TEST(WebcamInset, centreSitsAMarginAwayFromTheCorner) {
  // 1280 x 720 with a diameter of 144: margin 23.04, radius 72.
  const double near = 23.04 + 72;
  struct Row {
    WebcamCorner corner;
    QPointF centre;
  };
  const Row rows[] = {{WebcamCorner::bottomRight, {1280 - near, 720 - near}},
                      {WebcamCorner::bottomLeft, {near, 720 - near}},
                      {WebcamCorner::topRight, {1280 - near, near}},
                      {WebcamCorner::topLeft, {near, near}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(rawValue(row.corner).toStdString());
    const QPointF centre = WebcamInset::centre(1280, 720, 144, row.corner);
    EXPECT_NEAR(centre.x(), row.centre.x(), 1e-9);
    EXPECT_NEAR(centre.y(), row.centre.y(), 1e-9);
  }
}

TEST(WebcamInset, cameraSquareInARingAtTheCorner) {
  // Every corner is covered. The 0.2 fraction on 1280 × 720 gives a diameter of 144 and a radius
  // of 72, which the probes below rely on.
  for (const WebcamCorner corner : allCases(WebcamCorner{})) {
    SCOPED_TRACE(rawValue(corner).toStdString());
    QImage picture = greyPicture(1280, 720);
    WebcamInset::draw(picture, camera(), corner, 0.2);
    const QPointF c = WebcamInset::centre(1280, 720, 144, corner);
    const int cx = int(c.x());
    const int cy = int(c.y());
    const double ring = WebcamInset::ringWidth(144);
    EXPECT_TRUE(colorNear(pixelAt(picture, cx, cy), red, 2));
    // The crop keeps the middle of the camera: no blue band inside the circle.
    EXPECT_TRUE(colorNear(pixelAt(picture, cx - 69, cy), red, 2));
    EXPECT_TRUE(colorNear(pixelAt(picture, cx + 68, cy), red, 2));
    EXPECT_TRUE(colorNear(pixelAt(picture, cx, cy - 69), red, 2));
    // Half a ring width beyond the radius lands in the middle of the ring. Two pixels past the
    // ring's outer edge, the grey picture is untouched.
    EXPECT_TRUE(colorNear(pixelAt(picture, int(c.x() + 72 + ring / 2), cy), ringColor, 2));
    EXPECT_TRUE(colorNear(pixelAt(picture, cx, int(c.y() - 72 - ring / 2)), ringColor, 2));
    EXPECT_EQ(pixelAt(picture, int(c.x() + 72 + ring + 2), cy), grey);
    // The corners of the camera square lie outside the circle.
    EXPECT_EQ(pixelAt(picture, int(c.x() + 66), int(c.y() + 66)), grey);
    // The picture's centre stays grey, so drawing touches only the inset's area.
    EXPECT_EQ(pixelAt(picture, 640, 360), grey);
  }
}

TEST(WebcamInset, edgesBlendOverTwoPixels) {
  QImage picture = greyPicture(1280, 720);
  WebcamInset::draw(picture, camera(), WebcamCorner::topLeft, 0.2);
  const QPointF c = WebcamInset::centre(1280, 720, 144, WebcamCorner::topLeft);  // (95.04, 95.04)
  // This pixel's centre lies 71.46 px from the inset's: 0.67 camera over the ring.
  const int x = 166;
  // The camera share falls linearly from full at 70.8 px from the centre to none at 72.8 px. The
  // expected pixel is that mix of the red camera over the ring colour.
  const double cameraShare = (72 + 0.8 - (x + 0.5 - c.x())) / 2;
  EXPECT_NEAR(cameraShare, 0.67, 0.01);
  EXPECT_TRUE(colorNear(pixelAt(picture, x, int(c.y())), blended(ringColor, red, cameraShare), 3));
}

TEST(WebcamInset, aCameraOfEightPixelsOrLessOnItsShortSideIsLeftOut) {
  struct Row {
    QSize size;
    bool drawn;
  };
  // A short side of 8 or less, either way round, is skipped and leaves the grey picture as it was.
  // A short side of 9 is drawn.
  const Row rows[] = {{{100, 8}, false}, {{8, 100}, false}, {{1, 1}, false}, {{100, 9}, true}, {{9, 9}, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.size.width() << 'x' << row.size.height());
    QImage small(row.size, QImage::Format_RGB32);
    small.fill(red);
    EXPECT_EQ(WebcamInset::isDrawable(small), row.drawn);
    QImage picture = greyPicture(1280, 720);
    WebcamInset::draw(picture, small, WebcamCorner::bottomRight, 0.2);
    const QPointF c = WebcamInset::centre(1280, 720, 144, WebcamCorner::bottomRight);
    EXPECT_EQ(pixelAt(picture, int(c.x()), int(c.y())), row.drawn ? red : grey);
  }
}

}  // namespace
