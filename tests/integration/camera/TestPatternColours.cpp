/*
 * Compares camera pictures with tolerance: a pixel is near a colour when each of its channels lies
 * within 60 of the target's, and an area passes when at least two thirds of its pixels are near.
 */
#include "TestPatternColours.h"

#include <cstdlib>

namespace {

// Room for FFmpeg's colour conversions and the scaling's blur.
constexpr int tolerance = 60;

bool near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

}  // namespace

::testing::AssertionResult mostlyNear(const QImage& image, const QRect& area, QRgb colour) {
  // The area is clipped to the image first, so a partly outside area is judged on its visible part
  // only.
  const QRect inside = area & image.rect();
  // An area wholly outside fails, rather than passing with zero of zero pixels.
  if (inside.isEmpty()) return ::testing::AssertionFailure() << "the area lies outside the image";
  int matching = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) matching += near(image.pixel(x, y), colour);
  }
  const int total = inside.width() * inside.height();
  // Integer form of matching / total ≥ 2/3. For example, a 10 by 10 area needs 67 matching pixels,
  // since 67 × 3 = 201 ≥ 200.
  if (matching * 3 >= total * 2) return ::testing::AssertionSuccess();
  const QRgb middle = image.pixel(inside.center());
  return ::testing::AssertionFailure() << matching << " of " << total << " pixels near #" << std::hex << colour
                                       << "; the middle one is #" << middle;
}
