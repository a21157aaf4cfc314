/*
 * Picks the screen frame that should bound a capture rectangle: an explicit screen first, then the
 * screen with the largest overlap, then fallbacks.
 */
#include "overlay/AreaGrabHandlesController.h"

#include <algorithm>

namespace {

double overlapArea(const QRectF& a, const QRectF& b) {
  const QRectF overlap = a.intersected(b);
  return overlap.isEmpty() ? 0.0 : overlap.width() * overlap.height();
}

}  // namespace

QRectF AreaGrabHandlesController::clampedSafeBounds(const std::optional<QRectF>& rect,
                                                    const std::optional<Screen>& screen,
                                                    const std::vector<Screen>& screens) {
  if (screen) return screen->frame;
  if (rect && !screens.empty()) {
    const Screen* best = &screens.front();
    double bestArea = overlapArea(best->frame, *rect);
    // The first screen is compared again with itself; because the test is a strict greater-than, a
    // tie keeps the earlier screen.
    for (const Screen& candidate : screens) {
      const double area = overlapArea(candidate.frame, *rect);
      if (area > bestArea) {
        best = &candidate;
        bestArea = area;
      }
    }
    // If no screen overlaps at all, the front screen's zero area won, so the fallbacks below take
    // over.
    if (best->frame.intersects(*rect)) return best->frame;
  }
  const auto main = std::find_if(screens.begin(), screens.end(), [](const Screen& s) { return s.isMain; });
  if (main != screens.end()) return main->frame;
  if (!screens.empty()) return screens.front().frame;
  return {0, 0, 1920, 1080};
}
