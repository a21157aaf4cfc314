/*
 * Maps an element's age in seconds to how it looks, linearly over the lifetimes declared in the
 * header.
 */
#include "overlay/annotation/AnnotationTiming.h"

#include <algorithm>

namespace AnnotationTiming {

namespace {
constexpr double rippleDotProgress = 0.45;
}  // namespace

RippleLook rippleLook(double age) {
  const double progress = age < 0 ? 0 : std::min(age / rippleLifetime, 1.0);
  RippleLook look;
  look.alpha = 0.92 * (1 - progress);
  look.radius = 8 + 36 * progress;
  look.lineWidth = std::max(4.2 * (1 - 0.5 * progress), 1.5);
  // The dot shows only for the first 45% of the lifetime, about 0.25 s of 0.55 s, at 0.45 of the
  // ring's alpha.
  if (progress < rippleDotProgress) look.dotAlpha = look.alpha * 0.45;
  return look;
}

double laserSegmentStrength(double ageOfNewerSample) {
  return 1 - std::max(ageOfNewerSample, 0.0) / laserSampleLifetime;
}

double keystrokeOpacity(double age) {
  if (age < keystrokeFullOpacityTime) return 1;
  // Not clamped: at an age of 1.65 s the value reaches 0, and it goes negative after that.
  return 1 - (age - keystrokeFullOpacityTime) / keystrokeFadeTime;
}

}  // namespace AnnotationTiming
