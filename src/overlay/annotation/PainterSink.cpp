/*
 * Forwards each sink call to a QPainter with antialiasing switched on, and hands the committed
 * strokes to the cache's image when a cache is given.
 */
#include "overlay/annotation/AnnotationSink.h"

#include "overlay/annotation/CommittedStrokesCache.h"

#include <QPainter>

PainterSink::PainterSink(QPainter& painter, CommittedStrokesCache* strokesCache)
    : painter_(painter), strokesCache_(strokesCache) {
  painter_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
}

void PainterSink::stroke(const QPainterPath& path, const QPen& pen) { painter_.strokePath(path, pen); }

void PainterSink::fill(const QPainterPath& path, const QColor& color) { painter_.fillPath(path, color); }

void PainterSink::text(const QRectF& rect, const QString& text, const QFont& font, const QColor& color) {
  // save and restore keep the font and pen change from reaching later stroke and fill calls on the
  // same painter.
  painter_.save();
  painter_.setFont(font);
  painter_.setPen(color);
  // TextDontClip lets long text run past the rectangle instead of being cut off.
  painter_.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
  painter_.restore();
}

void PainterSink::completedStrokes(const std::vector<AnnotationStroke>& strokes, const QRectF& viewportGlobalRect) {
  if (strokesCache_) {
    strokesCache_->paint(painter_, strokes, viewportGlobalRect);
  } else {
    AnnotationSink::completedStrokes(strokes, viewportGlobalRect);
  }
}
