#include "overlay/area/OverlayCanvas.h"

#include "overlay/area/SoftGlow.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>

namespace {

const QColor tagFill = QColor::fromRgbF(0.08f, 0.08f, 0.08f, 0.84f);
const QColor pillFill = QColor::fromRgbF(0.08f, 0.08f, 0.08f, 0.88f);
const QColor pillStroke = QColor::fromRgbF(0.2f, 0.84f, 0.35f, 0.7f);

QColor withAlpha(QColor color, double alpha) {
  color.setAlphaF(static_cast<float>(alpha));
  return color;
}

}  // namespace

QFont overlayFont(double pointSize, int weight) {
  QFont font = QGuiApplication::font();
  font.setPixelSize(static_cast<int>(pointSize));
  font.setWeight(static_cast<QFont::Weight>(weight));
  return font;
}

OverlayCanvas::OverlayCanvas(QPainter& painter, const QSizeF& size, bool translucent)
    : painter_(painter), size_(size), translucent_(translucent) {
  painter_.setRenderHint(QPainter::Antialiasing);
  painter_.setRenderHint(QPainter::TextAntialiasing);
}

QRectF OverlayCanvas::toDevice(const QRectF& rect) const {
  return {rect.x(), size_.height() - rect.y() - rect.height(), rect.width(), rect.height()};
}

QPointF OverlayCanvas::toDevice(const QPointF& point) const { return {point.x(), size_.height() - point.y()}; }

QPainterPath OverlayCanvas::roundedRect(const QRectF& rect, double radius) const {
  QPainterPath path;
  path.addRoundedRect(toDevice(rect), radius, radius);
  return path;
}

void OverlayCanvas::fill(const QPainterPath& path, const QColor& color) { painter_.fillPath(path, color); }

void OverlayCanvas::stroke(const QPainterPath& path, const QColor& color, double lineWidth) {
  painter_.strokePath(path, QPen(color, lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}

void OverlayCanvas::strokeWithGlow(const QPainterPath& path, const QColor& color, double lineWidth,
                                   const QColor& glowColor, double blurRadius) {
  if (translucent_) SoftGlow::paint(painter_, path, QPen(color, lineWidth), glowColor, blurRadius);
  stroke(path, color, lineWidth);
}

void OverlayCanvas::dimAround(const QRectF& hole, double radius, const QColor& color) {
  if (!translucent_) return;
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  path.addRect(toDevice(bounds()));
  path.addRoundedRect(toDevice(hole), radius, radius);
  painter_.fillPath(path, color);
}

void OverlayCanvas::dimAll(const QColor& color) {
  if (translucent_) painter_.fillRect(toDevice(bounds()), color);
}

void OverlayCanvas::drawTextCentred(const QString& text, const QRectF& rect, const QFont& font, const QColor& color) {
  painter_.setFont(font);
  painter_.setPen(color);
  painter_.drawText(toDevice(rect), Qt::AlignCenter | Qt::TextSingleLine, text);
}

void OverlayCanvas::drawCornerBrackets(const QRectF& rect, double length, double thickness, const QColor& color) {
  const double arm = std::min(std::min(rect.width(), rect.height()) / 3, length);
  const double minX = rect.left(), minY = rect.top(), maxX = rect.right(), maxY = rect.bottom();
  const QPointF shapes[4][3] = {
      {{minX, maxY - arm}, {minX, maxY}, {minX + arm, maxY}},
      {{maxX - arm, maxY}, {maxX, maxY}, {maxX, maxY - arm}},
      {{minX, minY + arm}, {minX, minY}, {minX + arm, minY}},
      {{maxX - arm, minY}, {maxX, minY}, {maxX, minY + arm}},
  };
  QPainterPath path;
  for (const auto& shape : shapes) {
    path.moveTo(toDevice(shape[0]));
    path.lineTo(toDevice(shape[1]));
    path.lineTo(toDevice(shape[2]));
  }
  painter_.strokePath(path, QPen(color, thickness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void OverlayCanvas::drawCornerTag(const QString& text, const QRectF& rect, const QColor& accent,
                                  double extraTopInset) {
  const QFont font = overlayFont(11, QFont::Bold);
  const double width = QFontMetricsF(font).horizontalAdvance(text) + 18;
  constexpr double height = 22;
  if (rect.width() <= width + 24 || rect.height() <= 46) return;
  const QRectF tag(rect.left() + 12, rect.bottom() - height - 10 - extraTopInset, width, height);
  const QPainterPath path = roundedRect(tag, height / 2);
  fill(path, tagFill);
  stroke(path, withAlpha(accent, 0.9), 1.4);
  drawTextCentred(text, tag, font, Qt::white);
}

void OverlayCanvas::drawPillLabel(const QString& text, const QRectF& target) {
  const QFont font = overlayFont(13, QFont::DemiBold);
  const QFontMetricsF metrics(font);
  const double width = metrics.horizontalAdvance(text) + 32;
  const double height = metrics.height() + 16;
  const double x = std::max(12.0, std::min(target.center().x() - width / 2, size_.width() - width - 12));
  const double y = std::min(target.bottom() + 12, size_.height() - height - 12);
  const QRectF pill(x, y, width, height);
  const QPainterPath path = roundedRect(pill, height / 2);
  fill(path, pillFill);
  stroke(path, pillStroke, 1.2);
  drawTextCentred(text, pill, font, Qt::white);
}
