/*
 * Chooses a visible frame for panel placement: the main screen's frame, or the frame of the screen
 * that overlaps a given rectangle most, with a fixed fallback when there is no screen.
 */
#include "app/panels/PanelScreens.h"

#include "app/panels/StatusPanelPlacement.h"
#include "platform/display/ScreenList.h"

#include <algorithm>

namespace {

// An empty intersection counts as 0, so a screen that does not touch the frame never beats the
// starting bestArea.
double overlapArea(const QRectF& a, const QRectF& b) {
  const QRectF common = a.intersected(b);
  return common.isEmpty() ? 0 : common.width() * common.height();
}

}  // namespace

namespace PanelScreens {

QRectF mainVisibleFrame(ScreenList& screens) {
  const std::vector<ScreenDescription> all = screens.screens();
  if (all.empty()) return StatusPanelPlacement::fallbackVisibleFrame();
  auto main = std::find_if(all.begin(), all.end(), [](const ScreenDescription& s) { return s.isMain; });
  // If no screen is flagged as main, the first listed screen is used.
  if (main == all.end()) main = all.begin();
  return main->visibleFrame;
}

QRectF visibleFrameHolding(ScreenList& screens, const QRectF& frame) {
  const std::vector<ScreenDescription> all = screens.screens();
  const ScreenDescription* best = nullptr;
  double bestArea = 0;
  for (const ScreenDescription& screen : all) {
    const double area = overlapArea(screen.frame, frame);
    // The strict comparison keeps the earlier screen on a tie. A 100×100 frame split evenly across
    // two screens scores 5000 on each and goes to the first. A frame that touches no screen falls
    // back to the main screen.
    if (area > bestArea) {
      best = &screen;
      bestArea = area;
    }
  }
  return best ? best->visibleFrame : mainVisibleFrame(screens);
}

}  // namespace PanelScreens
