/*
 * Places the bubble's fixed square at a corner of a visible screen frame and finds the centred
 * crop that lets a camera image fill a target undistorted.
 */
#include "capture/webcam/WebcamBubbleGeometry.h"

namespace {

constexpr double sideMargin = 26;
constexpr double bottomMargin = 96;
constexpr double topMargin = 54;
const QRectF frameWithoutScreen(0, 0, 1440, 900);

}  // namespace

namespace WebcamBubbleGeometry {

QPointF origin(const QRectF& visibleFrame, WebcamCorner corner) {
  const double left = visibleFrame.left() + sideMargin;
  // QRectF::right() is left plus width, so the bubble's side comes off too: a 1440-wide frame at 0
  // puts a right bubble at 1440 − 138 − 26 = 1276.
  const double right = visibleFrame.right() - side - sideMargin;
  const double low = visibleFrame.bottom() - side - bottomMargin;
  const double high = visibleFrame.top() + topMargin;
  switch (corner) {
    case WebcamCorner::bottomRight: return {right, low};
    case WebcamCorner::bottomLeft: return {left, low};
    case WebcamCorner::topRight: return {right, high};
    case WebcamCorner::topLeft: return {left, high};
  }
  // Reached only for a value outside the enum; it falls back to bottom right.
  return {right, low};
}

QRect windowRect(const std::optional<QRectF>& visibleScreenArea, WebcamCorner corner) {
  const QRectF bubble(origin(visibleScreenArea.value_or(frameWithoutScreen), corner), QSizeF(side, side));
  return bubble.toRect();
}

QRectF aspectFillSource(const QSizeF& imageSize, const QSizeF& target) {
  if (imageSize.isEmpty() || target.isEmpty()) return {QPointF(0, 0), imageSize};
  // The largest target-shaped size inside the image: a 1280 × 720 image and a 138 × 138 target
  // give 720 × 720, starting at x 280.
  const QSizeF cropped = target.scaled(imageSize, Qt::KeepAspectRatio);
  return {QPointF((imageSize.width() - cropped.width()) / 2, (imageSize.height() - cropped.height()) / 2), cropped};
}

}  // namespace WebcamBubbleGeometry
