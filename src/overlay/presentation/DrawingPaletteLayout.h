#pragma once

#include "overlay/annotation/AnnotationInkColor.h"
#include "overlay/annotation/AnnotationToolMode.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <variant>
#include <vector>

// Where the palette's controls lie: one row, vertically centred, spacing 7,
// inside a capsule padded 12 left and right and 8 above and below, centred
// in the window. Tool buttons, a divider, the swatches (spacing 5), a
// divider, then undo, clear and close.
struct DrawingPaletteLayout {
  enum class Button { undo, clear, close };
  using Action = std::variant<AnnotationToolMode, AnnotationInkColor, Button>;
  struct Control {
    Action action;
    QRectF rect;
  };

  QRectF capsule;
  std::vector<Control> controls;
  std::vector<QRectF> dividers;

  // `toolTitleWidth` measures a tool's title in the title font; `iconWidth` is
  // the width of a tool icon.
  static DrawingPaletteLayout make(const QSizeF& windowSize, double iconWidth, double titleHeight,
                                   const std::function<double(AnnotationToolMode)>& toolTitleWidth);
  // The control under the point; none over the background.
  const Control* controlAt(const QPointF& point) const;
  // What the control does, in the interface language, shown while the
  // pointer rests on it; empty for the tools and swatches, which say it
  // themselves.
  static QString helpText(const Action& action);
};
