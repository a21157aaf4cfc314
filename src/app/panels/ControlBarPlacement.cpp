/*
 * Computes the control bar's frames in root coordinates, with y growing downwards. creationFrame
 * places a new bar and records it as the full bar's frame. fit chooses a size no smaller than the
 * layout's minimum, places it through collapsedOrigin or fullOrigin, clamps it inside the visible
 * frame, rounds it and records it as that layout's last frame; panelMoved updates the frame of the
 * layout fitted last. The remembered frames let a layout switch put the pill on the full bar's
 * fold button and the full bar back around the pill.
 */
#include "app/panels/ControlBarPlacement.h"

#include "core/ScreenCoordConverter.h"

#include <algorithm>

namespace {

// Minimum sizes per layout; a new bar is at least 78 high, two more than a fitted full bar.
constexpr double fullMinimumWidth = 880;
constexpr double fullMinimumHeight = 76;
constexpr double creationMinimumHeight = 78;
constexpr double collapsedMinimumWidth = 90;
constexpr double collapsedMinimumHeight = 40;
constexpr double creationBottomOffset = 26;
constexpr double screenMargin = 8;
// A bar whose centre sits at least this far above the visible bottom grows
// downwards (keeps its top edge); lower down it grows upwards.
constexpr double growDownwardsAbove = 180;

// Right and bottom edges and centres of a rectangle.
double maxX(const QRectF& r) { return r.x() + r.width(); }
double maxY(const QRectF& r) { return r.y() + r.height(); }
double midX(const QRectF& r) { return r.x() + r.width() / 2; }
double midY(const QRectF& r) { return r.y() + r.height() / 2; }

// Keeps the rectangle `margin` inside the frame; the left and bottom edges
// win when the frame is too small.
QRectF clampedInside(QRectF rect, const QRectF& frame) {
  // Example: frame x 0 to 1000 and a 200-wide rect at x 900 gives min(900, 792) = 792. A 1200-wide
  // rect gives min(x, -208), then max(-208, 8) = 8: the left edge wins because the max comes last.
  // For y the min comes last, so the bottom wins.
  double x = std::min(rect.x(), maxX(frame) - rect.width() - screenMargin);
  x = std::max(x, frame.x() + screenMargin);
  double y = std::max(rect.y(), frame.y() + screenMargin);
  y = std::min(y, maxY(frame) - rect.height() - screenMargin);
  rect.moveTo(x, y);
  return rect;
}

}  // namespace

// Example: visible frame (0, 0, 1920, 1080) and fitting size 600×60 give width 880, height 78, x =
// 960 − 440 = 520 and y = 1080 − 26 − 78 = 976.
QRectF ControlBarPlacement::creationFrame(const QSizeF& fittingSize, const QRectF& visibleFrame) {
  const double width = std::max(fittingSize.width(), fullMinimumWidth);
  const double height = std::max(fittingSize.height(), creationMinimumHeight);
  const QRectF frame(midX(visibleFrame) - width / 2, maxY(visibleFrame) - creationBottomOffset - height, width,
                     height);
  lastExpandedBarFrame_ = frame;
  return frame;
}

bool ControlBarPlacement::needsRetry(bool collapsed, double fittingWidth, int attempt) {
  // Example: collapsed with a measured width of 700 is on the wrong side; attempts 0 and 1 retry
  // and attempt 2 takes the width as it is.
  const bool wrongSide = collapsed ? fittingWidth > layoutWidthBoundary : fittingWidth < layoutWidthBoundary;
  return wrongSide && attempt < maximumRetries;
}

QRectF ControlBarPlacement::fit(bool collapsed, const QSizeF& fittingSize, const QRectF& currentFrame,
                                const QRectF& visibleFrame) {
  QRectF frame;
  if (collapsed) {
    const QSizeF size(std::max(fittingSize.width(), collapsedMinimumWidth),
                      std::max(fittingSize.height(), collapsedMinimumHeight));
    frame = collapsedOrigin(size, currentFrame);
  } else {
    const QSizeF size(std::max(fittingSize.width(), fullMinimumWidth), std::max(fittingSize.height(), fullMinimumHeight));
    frame = fullOrigin(size, currentFrame, visibleFrame);
  }
  // Recorded only after the origin is chosen, since both origin methods compare the new layout
  // with the previous one.
  lastLayoutCollapsed_ = collapsed;
  frame = ScreenCoordConverter::roundedAtLowerLeft(clampedInside(frame, visibleFrame));
  (collapsed ? lastCollapsedBarFrame_ : lastExpandedBarFrame_) = frame;
  return frame;
}

QRectF ControlBarPlacement::collapsedOrigin(const QSizeF& size, const QRectF& currentFrame) const {
  // True when the last fit was the full bar and also before any fit.
  const bool layoutChanges = lastLayoutCollapsed_ != true;
  if (layoutChanges && lastExpandedBarFrame_) {
    // The pill centred on where the full bar's fold button was.
    const QRectF& full = *lastExpandedBarFrame_;
    // Example: full bar at (520, 976, 880, 78) and a 90×40 pill give x = 1400 − 48 − 45 = 1307 and
    // y = 976 + 39 − 20 = 995, so the pill's centre (1352, 1015) is the fold button's centre.
    return {maxX(full) - foldButtonInsetFromRight - size.width() / 2,
            full.y() + foldButtonInsetFromTop - size.height() / 2, size.width(), size.height()};
  }
  // Otherwise the pill keeps its lower-left corner (the rule is stated with y up).
  return {currentFrame.x(), maxY(currentFrame) - size.height(), size.width(), size.height()};
}

QRectF ControlBarPlacement::fullOrigin(const QSizeF& size, const QRectF& currentFrame,
                                       const QRectF& visibleFrame) const {
  // Only a previous collapsed fit counts as a change; a bar never fitted keeps its current place.
  const bool layoutChanges = lastLayoutCollapsed_ == true;
  if (layoutChanges && lastCollapsedBarFrame_) {
    // The full bar's fold button on the pill's centre.
    const QRectF& pill = *lastCollapsedBarFrame_;
    // Example: the pill (1307, 995, 90, 40) with centre (1352, 1015) and an 880×78 bar give x =
    // 1352 + 48 − 880 = 520 and y = 1015 − 39 = 976, the full bar's earlier frame.
    return {midX(pill) + foldButtonInsetFromRight - size.width(), midY(pill) - foldButtonInsetFromTop, size.width(),
            size.height()};
  }
  // The same layout keeps its horizontal centre. Example: with the visible bottom at 1080, a
  // centre at y 900 or above keeps the top edge, lower down the bottom edge stays put.
  const double x = midX(currentFrame) - size.width() / 2;
  const bool sitsHigh = midY(currentFrame) <= maxY(visibleFrame) - growDownwardsAbove;
  const double y = sitsHigh ? currentFrame.y() : maxY(currentFrame) - size.height();
  return {x, y, size.width(), size.height()};
}

void ControlBarPlacement::panelMoved(const QRectF& frame) {
  // Before the first fit there is no layout to file the frame under.
  if (!lastLayoutCollapsed_) return;
  (*lastLayoutCollapsed_ ? lastCollapsedBarFrame_ : lastExpandedBarFrame_) = frame;
}
