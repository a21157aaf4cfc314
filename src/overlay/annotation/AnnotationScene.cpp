/*
 * Keeps the overlay's drawable state in line: checks for anything to draw or animate, a bounded
 * ripple list, expiry by age, and clearing of drawn marks. removeExpired compares `now` with the
 * stored timestamps, so it needs the same clock they were taken with.
 */
#include "overlay/annotation/AnnotationScene.h"

#include "overlay/annotation/AnnotationTiming.h"

#include <algorithm>

bool AnnotationScene::isRenderable() const {
  return !completedStrokes.empty() || activeStroke || !laserPoints.empty() || !clickRipples.empty() ||
         isCursorHaloEnabled || latestKeystrokeLabel;
}

bool AnnotationScene::isAnimating() const {
  return !clickRipples.empty() || !laserPoints.empty() || latestKeystrokeLabel || isCursorHaloEnabled;
}

void AnnotationScene::addClickRipple(const ClickRippleEvent& ripple) {
  clickRipples.push_back(ripple);
  // Signed arithmetic makes a list under the bound give a negative excess instead of wrapping;
  // with maximumRipples 16 and 17 ripples, only the oldest one, at the front, is erased.
  const auto excess = static_cast<std::ptrdiff_t>(clickRipples.size()) - AnnotationTiming::maximumRipples;
  if (excess > 0) clickRipples.erase(clickRipples.begin(), clickRipples.begin() + excess);
}

void AnnotationScene::removeExpired(double now) {
  std::erase_if(clickRipples,
                [now](const ClickRippleEvent& r) { return now - r.createdAt > AnnotationTiming::rippleLifetime; });
  std::erase_if(laserPoints,
                [now](const LaserTrailPoint& p) { return now - p.timestamp > AnnotationTiming::laserSampleLifetime; });
  if (latestKeystrokeLabel && now - latestKeystrokeTime > AnnotationTiming::keystrokeLifetime) {
    latestKeystrokeLabel.reset();
  }
}

void AnnotationScene::clearDrawings() {
  completedStrokes.clear();
  laserPoints.clear();
  activeStroke.reset();
  activeLaserHead.reset();
}
