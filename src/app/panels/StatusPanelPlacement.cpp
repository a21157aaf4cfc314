/*
 * Computes the badge and toast frames from a panel's fitting size and a visible frame. Each size
 * is first raised to a minimum, then anchored to a corner.
 */
#include "app/panels/StatusPanelPlacement.h"

#include <algorithm>

namespace StatusPanelPlacement {

QRectF fallbackVisibleFrame() { return {0, 0, 1440, 900}; }

QRectF statusBadgeFrame(const QSizeF& fittingSize, const QRectF& visibleFrame) {
  const double width = std::max(fittingSize.width(), 230.0);
  const double height = std::max(fittingSize.height(), 38.0);
  const double right = visibleFrame.x() + visibleFrame.width();
  // For a visible frame of 0, 25, 1440, 875 and a fitting size of 200×30: the size becomes 230×38,
  // x is 1440−230−18 = 1192, and y is 25+12 = 37.
  return {right - width - 18, visibleFrame.y() + 12, width, height};
}

QRectF quickPreviewFrame(const QSizeF& fittingSize, const QRectF& visibleFrame) {
  const double width = std::max(fittingSize.width(), 264.0);
  const double height = std::max(fittingSize.height(), 210.0);
  const double right = visibleFrame.x() + visibleFrame.width();
  const double bottom = visibleFrame.y() + visibleFrame.height();
  // The toast anchors to the bottom: for a visible frame of 0, 0, 1440, 900 at the minimum size,
  // the origin is 1156, 666.
  return {right - width - 20, bottom - height - 24, width, height};
}

}  // namespace StatusPanelPlacement
