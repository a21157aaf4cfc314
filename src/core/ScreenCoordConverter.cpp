/*
 * Implements the whole-point geometry helpers: even pixel dimensions with a lower bound, and
 * rectangles rounded at their lower-left corner.
 */
#include "core/ScreenCoordConverter.h"

#include <algorithm>
#include <cmath>

namespace ScreenCoordConverter {

int makeEvenDimension(double value, int minimum) {
  const long long rounded = std::llround(value);
  const long long atLeast = std::max(rounded, static_cast<long long>(minimum));
  // Clearing bit 0 makes the result even, e.g. 1281.4 rounds to 1281 and becomes 1280.
  return static_cast<int>(atLeast & ~1LL);
}

QRectF roundedAtLowerLeft(const QRectF& rect) {
  const double height = std::round(rect.height());
  return {std::round(rect.x()), std::round(rect.y() + rect.height()) - height, std::round(rect.width()), height};
}

}  // namespace ScreenCoordConverter
