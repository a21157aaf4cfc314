#pragma once

#include <QColor>
#include <QString>

#include <array>

// The ink colours of the palette, in the order of its swatches.
enum class AnnotationInkColor { red, yellow, green, cyan };

constexpr std::array<AnnotationInkColor, 4> allCases(AnnotationInkColor) {
  using enum AnnotationInkColor;
  return {red, yellow, green, cyan};
}
QString rawValue(AnnotationInkColor color);
// The colour strokes are drawn in (opaque).
QColor inkColor(AnnotationInkColor color);
// The palette swatch's colour, a shade apart from the ink.
QColor swatchColor(AnnotationInkColor color);
