#pragma once

#include <QString>

#include <array>

// The palette's tools, in the order of its buttons.
enum class AnnotationToolMode { cursor, laser, highlighter, pen, arrow, rect };

constexpr std::array<AnnotationToolMode, 6> allCases(AnnotationToolMode) {
  using enum AnnotationToolMode;
  return {cursor, laser, highlighter, pen, arrow, rect};
}
QString rawValue(AnnotationToolMode tool);
// The symbol name of the tool's icon.
QString iconName(AnnotationToolMode tool);
// Localized at each call.
QString shortTitle(AnnotationToolMode tool);
// Whether a press and drag on a canvas draws (every tool but the cursor).
inline bool drawsOnCanvas(AnnotationToolMode tool) { return tool != AnnotationToolMode::cursor; }
