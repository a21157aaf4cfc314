#include "capture/webcam/WebcamBubbleGeometry.h"
#include "core/ScreenCoordConverter.h"

#include <gtest/gtest.h>

namespace {

struct CornerCase {
  WebcamCorner corner;
  QPointF origin;
};

TEST(WebcamBubbleGeometryTest, originKeepsItsMarginsFromTheVisibleFrame) {
  const QRectF visibleFrame(0, 25, 1512, 920);
  const CornerCase cases[] = {
      {WebcamCorner::bottomRight, {1348, 121}},
      {WebcamCorner::bottomLeft, {26, 121}},
      {WebcamCorner::topRight, {1348, 753}},
      {WebcamCorner::topLeft, {26, 753}},
  };
  for (const auto& [corner, origin] : cases) {
    EXPECT_EQ(WebcamBubbleGeometry::origin(visibleFrame, corner), origin) << static_cast<int>(corner);
  }
}

class WebcamBubbleWindowRectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScreenCoordConverter::setScreenSource([] {
      return std::vector<ScreenCoordConverter::Screen>{{QRectF(0, 0, 1920, 1080), true}};
    });
  }
  void TearDown() override { ScreenCoordConverter::setScreenSource({}); }
};

TEST_F(WebcamBubbleWindowRectTest, placesTheWindowInRootCoordinates) {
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
}

TEST_F(WebcamBubbleWindowRectTest, withoutAScreenUsesA1440By900Frame) {
  // (26, 96) from the bottom left, measured against the first screen's height.
  EXPECT_EQ(WebcamBubbleGeometry::windowRect(std::nullopt, WebcamCorner::bottomLeft), QRect(26, 846, 138, 138));
}

TEST(WebcamBubbleGeometryTest, aspectFillTakesTheCentredCropOfTheTargetsShape) {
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
