#pragma once

#include <QRectF>

#include <functional>
#include <vector>

// Converts between the two screen coordinate systems: the X root's (origin at
// the top left of the first screen, y down) and the flipped one the model
// keeps areas and window frames in (origin at the bottom left, y up).
namespace ScreenCoordConverter {

struct Screen {
  QRectF frame;  // in root coordinates
  bool isPrimary = false;
};
using ScreenSource = std::function<std::vector<Screen>()>;

// Where the screen list comes from; by default the application's screens.
void setScreenSource(ScreenSource source);

// Height of the first screen: the one whose top left is the root origin,
// else the primary one, else the first listed; 1080 without screens.
double primaryScreenHeight();

QRectF appKitToQuartz(const QRectF& rect);
QRectF quartzToAppKit(const QRectF& rect);

// Rounds to the nearest integer (halves away from zero), takes at least
// `minimum`, then clears the lowest bit.
int makeEvenDimension(double value, int minimum = 64);

// A rectangle on whole points as the placement rules round it: they are
// stated with y up, so their lower-left corner and their size are rounded,
// and the top edge follows from the rounded height.
QRectF roundedAtLowerLeft(const QRectF& rect);

}  // namespace ScreenCoordConverter
