#pragma once

#include "core/WatermarkConfig.h"

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

// The user's watermark: a logo and a text on a dark rounded box in one corner
// of the picture. Geometry is in picture pixels, y down.
namespace WatermarkBadge {

// Enabled, with a text or a logo path that is more than white space.
bool isPresent(const WatermarkConfig& config);

// 1 at 100 % on a 1280 x 720 picture, kept to 0.55 ... 2.2; a value that is
// not a number counts as 2.2.
double scale(int width, int height, double scalePercent);
// Opacity kept to 0.15 ... 1; a value that is not a number counts as 1.
double alpha(double opacity);
double margin(int width, int height);

struct Layout {
  QRectF box;
  double cornerRadius = 0;
  QRectF logo;  // empty when no logo is drawn
  QPointF textOrigin;
};
// `textSize` is (0, 0) without a text; `logoImageSize` is the logo image's
// size, or any size without a logo image.
Layout layout(int width, int height, WatermarkCorner corner, double scale, QSizeF textSize, QSize logoImageSize);

QString cacheKey(int width, int height, const WatermarkConfig& config);

// The box and what lies in it, to be drawn at `position` in the picture.
struct Badge {
  QImage image;
  QPoint position;
};
// None when the bitmap cannot be allocated.
std::optional<Badge> render(int width, int height, const WatermarkConfig& config);

}  // namespace WatermarkBadge
