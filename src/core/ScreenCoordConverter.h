#pragma once

#include <QRectF>

// Screen geometry on whole points: even pixel sizes, and the rounding of the
// placement rules, which are stated with y up. Geometry itself is in root
// coordinates (origin at the top left of the root, y down) everywhere.
namespace ScreenCoordConverter {

// Rounds to the nearest integer (halves away from zero), takes at least
// `minimum`, then clears the lowest bit.
int makeEvenDimension(double value, int minimum = 64);

// A rectangle on whole points as the placement rules round it: they are
// stated with y up, so their lower-left corner and their size are rounded,
// and the top edge follows from the rounded height.
QRectF roundedAtLowerLeft(const QRectF& rect);

}  // namespace ScreenCoordConverter
