#pragma once

#include "overlay/annotation/AnnotationSink.h"

#include <QRegion>

// Collects the pixels the annotation would touch, with two pixels to spare for
// the antialiased edges; what stays outside is left fully transparent. With
// a cache, the committed strokes' pixels come from the cache.
class CoverageSink final : public AnnotationSink {
 public:
  explicit CoverageSink(CommittedStrokesCache* strokesCache = nullptr) : strokesCache_(strokesCache) {}
  void stroke(const QPainterPath& path, const QPen& pen) override;
  void fill(const QPainterPath& path, const QColor& color) override;
  void text(const QRectF& rect, const QString& text, const QFont& font, const QColor& color) override;
  void completedStrokes(const std::vector<AnnotationStroke>& strokes, const QRectF& viewportGlobalRect) override;

  const QRegion& region() const { return region_; }

 private:
  void addOutline(const QPainterPath& outline);

  CommittedStrokesCache* strokesCache_;
  QRegion region_;
};
