#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

// A drop shadow under text, as text attributes with a shadow draw it: the
// text's own coverage and opacity, blurred, in the shadow's colour.
struct TextShadow {
  QColor color;
  double blurRadius = 0;  // twice the blur's standard deviation
  QPointF offset;         // whole pixels
};

// `topLeft` is the corner of the box that CardCanvas::textSize measures.
void drawShadowedText(QPainter& painter, QPointF topLeft, const QFont& font, const QColor& color, const QString& text,
                      const TextShadow& shadow);
