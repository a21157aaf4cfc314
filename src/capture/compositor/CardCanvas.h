#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;

// Bitmaps and text for the cards the compositor draws (privacy shield,
// watermark). Font sizes are in points and one point is one pixel of the
// picture, so every canvas, and every measurement, uses 72 dpi.
namespace CardCanvas {

// Transparent premultiplied BGRA; null when it cannot be allocated.
QImage create(QSize size);

// Sans and monospaced faces with Hangul, so Korean titles never show boxes.
QFont systemFont(double size, QFont::Weight weight);
QFont monospacedSystemFont(double size, QFont::Weight weight);

QSizeF textSize(const QFont& font, const QString& text);
// `topLeft` is the corner of the box that `textSize` measures.
void drawText(QPainter& painter, QPointF topLeft, const QFont& font, const QColor& color, const QString& text);

}  // namespace CardCanvas
