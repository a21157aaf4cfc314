#pragma once

#include <optional>

// How long each fading element lives and how it looks at an age (seconds).
// A negative age counts as a new element.
namespace AnnotationTiming {

inline constexpr double rippleLifetime = 0.55;
inline constexpr double laserSampleLifetime = 1.4;
inline constexpr double keystrokeFullOpacityTime = 1.25;
inline constexpr double keystrokeFadeTime = 0.4;
// A keystroke text is dropped a little after it has faded out.
inline constexpr double keystrokeLifetime = 1.65;
inline constexpr int maximumRipples = 16;
// At or below this opacity an element is not drawn.
inline constexpr double visibleOpacity = 0.02;

struct RippleLook {
  double alpha = 0;
  double radius = 0;
  double lineWidth = 0;
  // The filled centre dot's alpha, while it shows.
  std::optional<double> dotAlpha;
};
RippleLook rippleLook(double age);

// The strength of a laser trail segment by the age of its newer sample:
// 1 when new, 0 at the end of the sample's life.
double laserSegmentStrength(double ageOfNewerSample);

// The keystroke text's opacity: full for a while, then fading.
double keystrokeOpacity(double age);

}  // namespace AnnotationTiming
