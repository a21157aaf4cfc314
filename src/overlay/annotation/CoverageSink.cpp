/*
 * Builds a QRegion of the pixels an annotation would touch by turning each stroke, fill and text
 * into outlines and uniting their fill polygons. When a cache is given, the committed strokes'
 * pixels come from the cache.
 */
#include "overlay/annotation/CoverageSink.h"

#include "overlay/annotation/CommittedStrokesCache.h"

#include <QPainterPathStroker>

namespace {
// Curves become polygons inside them, and antialiasing reaches a pixel out.
constexpr double antialiasingMargin = 4;
}  // namespace

void CoverageSink::stroke(const QPainterPath& path, const QPen& pen) {
  QPainterPathStroker stroker;
  // The margin widens the pen by 4, which adds 2 pixels on each side of the line.
  stroker.setWidth(pen.widthF() + antialiasingMargin);
  stroker.setCapStyle(pen.capStyle());
  stroker.setJoinStyle(pen.joinStyle());
  addOutline(stroker.createStroke(path));
}

void CoverageSink::fill(const QPainterPath& path, const QColor&) {
  QPainterPathStroker edge;
  edge.setWidth(antialiasingMargin);
  // A fill counts its interior plus a band 4 wide centred on its edge, which reaches 2 pixels past
  // the edge.
  addOutline(path);
  addOutline(edge.createStroke(path));
}

void CoverageSink::text(const QRectF& rect, const QString&, const QFont&, const QColor&) {
  // Text is covered by its whole rectangle, rounded outward to whole pixels.
  region_ += rect.toAlignedRect();
}

void CoverageSink::completedStrokes(const std::vector<AnnotationStroke>& strokes, const QRectF& viewportGlobalRect) {
  if (strokesCache_) {
    region_ += strokesCache_->coverage(strokes, viewportGlobalRect);
  } else {
    AnnotationSink::completedStrokes(strokes, viewportGlobalRect);
  }
}

void CoverageSink::addOutline(const QPainterPath& outline) {
  for (const QPolygonF& polygon : outline.toFillPolygons()) {
    region_ += QRegion(polygon.toPolygon(), Qt::WindingFill);
  }
}
