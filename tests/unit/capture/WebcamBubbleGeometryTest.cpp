/*
 * Checks where the 138-pixel webcam bubble goes. Its top-left corner sits 26 pixels in from the
 * left or right edge, and 54 below the top or 96 above the bottom, always measured from the given
 * frame's own edges. With no screen, a 1440 × 900 frame at the origin is used. The file also
 * checks the centred crop that fills a target's shape.
 */
#include "capture/webcam/WebcamBubbleGeometry.h"

#include <gtest/gtest.h>

namespace {

struct CornerCase {
  WebcamCorner corner;
  QPointF origin;
};

TEST(WebcamBubbleGeometryTest, originKeepsItsMarginsFromTheVisibleFrame) {
  const QRectF visibleFrame(0, 25, 1512, 920);  // bottom 945
  // Bottom-right works out as x = 1512 − 26 − 138 = 1348 and y = 945 − 96 − 138 = 711, which is
  // the bubble's top-left corner.
  const CornerCase cases[] = {
      {WebcamCorner::bottomRight, {1348, 945 - 96 - 138}},
      {WebcamCorner::bottomLeft, {26, 945 - 96 - 138}},
      {WebcamCorner::topRight, {1348, 25 + 54}},
      {WebcamCorner::topLeft, {26, 25 + 54}},
  };
  for (const auto& [corner, origin] : cases) {
    EXPECT_EQ(WebcamBubbleGeometry::origin(visibleFrame, corner), origin) << static_cast<int>(corner);
  }
}

TEST(WebcamBubbleWindowRectTest, placesTheWindowInTheVisibleArea) {
  // A 30-pixel bar along the top of a 1920 × 1080 screen.
  const QRectF visibleArea(0, 30, 1920, 1050);
  const struct {
    WebcamCorner corner;
    QRect rect;
  } cases[] = {
      {WebcamCorner::bottomRight, {1756, 846, 138, 138}},
      {WebcamCorner::bottomLeft, {26, 846, 138, 138}},
      {WebcamCorner::topRight, {1756, 84, 138, 138}},
      {WebcamCorner::topLeft, {26, 84, 138, 138}},
  };
  for (const auto& [corner, rect] : cases) {
    EXPECT_EQ(WebcamBubbleGeometry::windowRect(visibleArea, corner), rect) << static_cast<int>(corner);
  }
  // A main screen right of the one at the origin, taller and reaching above
  // it: the bubble keeps to that screen's own edges.
  const QRectF tallerSideScreen(1920, -200, 1280, 1440);
  EXPECT_EQ(WebcamBubbleGeometry::windowRect(tallerSideScreen, WebcamCorner::bottomRight),
            QRect(3200 - 26 - 138, 1240 - 96 - 138, 138, 138));
  EXPECT_EQ(WebcamBubbleGeometry::windowRect(tallerSideScreen, WebcamCorner::topLeft),
            QRect(1920 + 26, -200 + 54, 138, 138));
}

// In the fallback frame, the bottom-left bubble's y is 900 − 96 − 138 = 666.
TEST(WebcamBubbleWindowRectTest, withoutAScreenUsesA1440By900FrameAtTheOrigin) {
  EXPECT_EQ(WebcamBubbleGeometry::windowRect(std::nullopt, WebcamCorner::bottomLeft),
            QRect(26, 900 - 96 - 138, 138, 138));
}

TEST(WebcamBubbleGeometryTest, aspectFillTakesTheCentredCropOfTheTargetsShape) {
  // A 4:3 image filling a square keeps 480 × 480 from x = (640 − 480) / 2 = 80. Filling a 2:1
  // target, it keeps the full width of 640 and a height of 320, starting at y = (480 − 320) / 2 =
  // 80.
  const struct {
    QSizeF image;
    QSizeF target;
    QRectF source;
  } cases[] = {
      {{640, 480}, {138, 138}, {80, 0, 480, 480}},
      {{480, 640}, {138, 138}, {0, 80, 480, 480}},
      {{640, 480}, {200, 100}, {0, 80, 640, 320}},
  };
  for (const auto& [image, target, source] : cases) {
    EXPECT_EQ(WebcamBubbleGeometry::aspectFillSource(image, target), source);
  }
}

}  // namespace
