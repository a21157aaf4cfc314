#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QString>

// Where the annotation is drawn to: a painter, or the outline of what would
// be painted. Coordinates are the viewport's own (origin top left, y down).
class AnnotationSink {
 public:
  virtual ~AnnotationSink() = default;
  virtual void stroke(const QPainterPath& path, const QPen& pen) = 0;
  virtual void fill(const QPainterPath& path, const QColor& color) = 0;
  // The text's top left at the rectangle's top left, on one line.
  virtual void text(const QRectF& rect, const QString& text, const QFont& font, const QColor& color) = 0;
};

// Paints with antialiasing.
class PainterSink final : public AnnotationSink {
 public:
  explicit PainterSink(class QPainter& painter);
  void stroke(const QPainterPath& path, const QPen& pen) override;
  void fill(const QPainterPath& path, const QColor& color) override;
  void text(const QRectF& rect, const QString& text, const QFont& font, const QColor& color) override;

 private:
  QPainter& painter_;
};
