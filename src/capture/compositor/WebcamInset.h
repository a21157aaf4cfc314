#pragma once

#include "live/LiveSettings.h"

#include <QImage>
#include <QPointF>

// The presenter's camera in a ringed circle in one corner of the picture.
// Geometry is in picture pixels, y down.
namespace WebcamInset {

// The diameter's share of the shorter picture side, kept to 0.14 ... 0.32;
// a value that is not a number counts as 0.32.
double clampedFraction(double fraction);
// Kept to 96 ... 420 pixels.
double diameter(int width, int height, double fraction);
double margin(int width, int height);
double ringWidth(double diameter);
QPointF centre(int width, int height, double diameter, WebcamCorner corner);

// A camera picture of 8 pixels or less on its short side is left out.
bool isDrawable(const QImage& camera);
// Draws the camera, cropped to its centred square, into `picture`, an opaque
// Format_RGB32 image; edges are blended over two pixels.
void draw(QImage& picture, const QImage& camera, WebcamCorner corner, double fraction);

}  // namespace WebcamInset
