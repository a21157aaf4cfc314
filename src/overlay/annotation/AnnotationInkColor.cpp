/*
 * Maps each ink colour to its stored name, its stroke colour and its swatch colour.
 */
#include "overlay/annotation/AnnotationInkColor.h"

QString rawValue(AnnotationInkColor color) {
  switch (color) {
    case AnnotationInkColor::red: return QStringLiteral("red");
    case AnnotationInkColor::yellow: return QStringLiteral("yellow");
    case AnnotationInkColor::green: return QStringLiteral("green");
    case AnnotationInkColor::cyan: return QStringLiteral("cyan");
  }
  // Reached only for a value outside the four enumerators, which yields an empty string.
  return {};
}

QColor inkColor(AnnotationInkColor color) {
  switch (color) {
    case AnnotationInkColor::red: return QColor::fromRgbF(1.0f, 0.24f, 0.28f);
    case AnnotationInkColor::yellow: return QColor::fromRgbF(1.0f, 0.88f, 0.16f);
    case AnnotationInkColor::green: return QColor::fromRgbF(0.20f, 0.94f, 0.48f);
    case AnnotationInkColor::cyan: return QColor::fromRgbF(0.20f, 0.84f, 1.0f);
  }
  return {};
}

// Each swatch differs from its ink by at most 0.02 per channel, e.g. red ink (1.0, 0.24, 0.28)
// against swatch (1.0, 0.26, 0.30).
QColor swatchColor(AnnotationInkColor color) {
  switch (color) {
    case AnnotationInkColor::red: return QColor::fromRgbF(1.0f, 0.26f, 0.30f);
    case AnnotationInkColor::yellow: return QColor::fromRgbF(1.0f, 0.88f, 0.18f);
    case AnnotationInkColor::green: return QColor::fromRgbF(0.22f, 0.94f, 0.48f);
    case AnnotationInkColor::cyan: return QColor::fromRgbF(0.22f, 0.84f, 1.0f);
  }
  return {};
}
