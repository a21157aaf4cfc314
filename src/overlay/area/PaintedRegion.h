#pragma once

#include <QImage>
#include <QRegion>

// The pixels of a picture that are not fully transparent, as a region: what
// an overlay must show of itself where transparent pixels would show black.
QRegion paintedRegion(const QImage& picture);
