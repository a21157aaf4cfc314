#pragma once

#include "overlay/annotation/AnnotationScene.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class AnnotationSink;

// Draws the annotation for one viewport: a rectangle on the root (a
// screen's frame, or a recorded window's), shown in the sink's own
// coordinates (origin at the viewport's top left).
namespace AnnotationPainter {

struct Viewport {
  QRectF globalRect;
  QPointF map(const QPointF& global) const { return global - globalRect.topLeft(); }
};

// Every element, later ones on top: cursor halo, click ripples, strokes, laser
// trail, laser head, keystroke text. `now` is the clock's time for the fades.
void drawAllElements(const AnnotationScene& scene, const QRectF& viewportGlobalRect, double now, AnnotationSink& sink);
void drawSingleStroke(const AnnotationStroke& stroke, const Viewport& viewport, AnnotationSink& sink);

// The keystroke box for text of that size: centred on the focus rectangle,
// 46 above its bottom edge but at least 36 above the viewport's bottom; in
// the viewport's own coordinates.
QRectF keystrokeBox(const QSizeF& textSize, const QRectF& focusGlobalRect, const Viewport& viewport);

}  // namespace AnnotationPainter
