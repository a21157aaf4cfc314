#pragma once

#include <QRect>
#include <QSize>

#include <cstdint>

class PixelBuffer;

// Where a picture of `source` size goes in a frame of `frame` size: as large
// as fits without changing its aspect ratio, centred. The rest of the frame
// (bars at two sides when the aspect ratios differ) is black.
QRect fittedRect(const QSize& source, const QSize& frame);

// Draws a BGRX picture (rows of size.width() * 4 bytes) into the frame as
// fittedRect places it, with opaque alpha: rows are copied when the sizes
// match, else scaled with libyuv's box filter (averaging when shrinking, no
// aliasing; bilinear when growing).
void drawFitted(const uint8_t* pixels, const QSize& size, PixelBuffer& frame);
