#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QFont;
class QPainter;
class QPen;

// Drawing on an overlay in view coordinates (origin at the top left of the
// view). Without translucency (no compositing manager) the large dimming
// fills and the glows are left out: they would show black.
class OverlayCanvas {
 public:
  OverlayCanvas(QPainter& painter, const QSizeF& size, bool translucent);

  QRectF bounds() const { return {QPointF(0, 0), size_}; }
  bool isTranslucent() const { return translucent_; }

  QPainterPath roundedRect(const QRectF& rect, double radius) const;

  void fill(const QPainterPath& path, const QColor& color);
  void stroke(const QPainterPath& path, const QColor& color, double lineWidth);
  // A stroke with a blurred halo of `glowColor` under it.
  void strokeWithGlow(const QPainterPath& path, const QColor& color, double lineWidth, const QColor& glowColor,
                      double blurRadius);
  // The whole view in `color` except a rounded hole.
  void dimAround(const QRectF& hole, double radius, const QColor& color);
  void dimAll(const QColor& color);
  void drawTextCentred(const QString& text, const QRectF& rect, const QFont& font, const QColor& color);

  // An L at each corner, arms of `length` or a third of the smaller side.
  void drawCornerBrackets(const QRectF& rect, double length, double thickness, const QColor& color);
  // A dark tag inside the top left of `rect`, left out when it does not fit.
  void drawCornerTag(const QString& text, const QRectF& rect, const QColor& accent, double extraTopInset);
  // A dark pill 12 points above `target`, kept 12 points inside the left,
  // right and top edges of the view.
  void drawPillLabel(const QString& text, const QRectF& target);

 private:
  void strokeWith(const QPainterPath& path, const QPen& pen);

  QPainter& painter_;
  QSizeF size_;
  bool translucent_;
};

// Fonts of the overlay: the system font at a size and weight.
QFont overlayFont(double pointSize, int weight);
