#pragma once

#include <QColor>

class QPainter;
class QPainterPath;
class QPen;

// The blurred halo of a stroke: the stroke's coverage in `color`, blurred by
// about `blurRadius` points, painted under where the sharp stroke goes.
namespace SoftGlow {

void paint(QPainter& painter, const QPainterPath& path, const QPen& pen, const QColor& color, double blurRadius);

}  // namespace SoftGlow
