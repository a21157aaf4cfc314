#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// The picture that replaces the screen while the privacy shield is up: a dark
// gradient with a translucent card holding a badge, the title and the
// subtitle. Geometry is in picture pixels, y down.
namespace ShieldCard {

enum class Line { badge, title, subtitle };

// 1 for a 1280 x 720 picture.
double scale(int width, int height);
QRectF cardRect(int width, int height);
double cornerRadius(int width, int height);
// Top-left corner of a line's text box, centred on the card.
QPointF textOrigin(Line line, const QRectF& card, QSizeF textSize);

QString cacheKey(int width, int height, const QString& title, const QString& subtitle);
// The whole picture; null when the bitmap cannot be allocated.
QImage render(int width, int height, const QString& title, const QString& subtitle);
// Stands in for the picture when it cannot be drawn.
QColor plainColor();

}  // namespace ShieldCard
