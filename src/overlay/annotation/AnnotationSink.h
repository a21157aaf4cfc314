#pragma once

#include "overlay/annotation/AnnotationElements.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QString>

#include <vector>

class CommittedStrokesCache;

// Where the annotation is drawn to: a painter, or the outline of what would
// be painted. Coordinates are the viewport's own (origin top left, y down).
class AnnotationSink {
 public:
  virtual ~AnnotationSink() = default;
  virtual void stroke(const QPainterPath& path, const QPen& pen) = 0;
  virtual void fill(const QPainterPath& path, const QColor& color) = 0;
  // The text's top left at the rectangle's top left, on one line.
  virtual void text(const QRectF& rect, const QString& text, const QFont& font, const QColor& color) = 0;
  // The committed strokes in order, stroke by stroke; a sink given a cache
  // of them takes them from there.
  virtual void completedStrokes(const std::vector<AnnotationStroke>& strokes, const QRectF& viewportGlobalRect);
};

// Paints with antialiasing; with a cache, the committed strokes come from
// the cache's picture.
class PainterSink final : public AnnotationSink {
 public:
  explicit PainterSink(class QPainter& painter, CommittedStrokesCache* strokesCache = nullptr);
  void stroke(const QPainterPath& path, const QPen& pen) override;
  void fill(const QPainterPath& path, const QColor& color) override;
  void text(const QRectF& rect, const QString& text, const QFont& font, const QColor& color) override;
  void completedStrokes(const std::vector<AnnotationStroke>& strokes, const QRectF& viewportGlobalRect) override;

 private:
  QPainter& painter_;
  CommittedStrokesCache* strokesCache_;
};
