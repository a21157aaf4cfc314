/*
 * Wraps one borrowed QPainter for drawing an overlay: fills, strokes, dimming and small labels,
 * all in view coordinates. Every stroke goes through strokeWith, which lays near-opaque pens on
 * with the Source composition mode and then restores the painter's previous mode, so callers see
 * no change of mode. The translucent flag decides whether the dimming fills and the SoftGlow halos
 * are drawn at all; sharp strokes, tags and pills are drawn either way. The painter must outlive
 * the canvas, and the render hints set in the constructor stay on it afterwards.
 */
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
// Pen alphas at or above this are laid on with CompositionMode_Source; the tag's 0.9 and the
// pill's 0.7 strokes stay below it and blend.
constexpr double layOnFromAlpha = 0.95;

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

QPainterPath OverlayCanvas::roundedRect(const QRectF& rect, double radius) const {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  return path;
}

void OverlayCanvas::fill(const QPainterPath& path, const QColor& color) { painter_.fillPath(path, color); }

void OverlayCanvas::stroke(const QPainterPath& path, const QColor& color, double lineWidth) {
  strokeWith(path, QPen(color, lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}

// Qt's raster engine blends a translucent colour over what lies below on
// its thread pool, a share of the edge's spans to each thread, and the
// frame of an area has thousands: a paint of the overlay cost 4 ms of the
// pool's CPU and as much again of the painting thread's, 15 times what the
// same stroke costs on the painting thread alone. A colour all but opaque
// is laid on instead: its pixels differ from blending only where the
// stroke's edge crosses other drawing, by the colour's few per cent of
// transparency.
void OverlayCanvas::strokeWith(const QPainterPath& path, const QPen& pen) {
  const QPainter::CompositionMode before = painter_.compositionMode();
  // With Source the stroke's pixels replace the destination instead of blending with it; the mode
  // is read first and restored after, so later fills and text blend as usual.
  if (pen.color().alphaF() >= layOnFromAlpha) painter_.setCompositionMode(QPainter::CompositionMode_Source);
  painter_.strokePath(path, pen);
  painter_.setCompositionMode(before);
}

void OverlayCanvas::strokeWithGlow(const QPainterPath& path, const QColor& color, double lineWidth,
                                   const QColor& glowColor, double blurRadius) {
  // The glow goes down before the sharp stroke so the stroke lies on top of its halo; without
  // translucency only the sharp stroke is drawn.
  if (translucent_) SoftGlow::paint(painter_, path, QPen(color, lineWidth), glowColor, blurRadius);
  stroke(path, color, lineWidth);
}

void OverlayCanvas::dimAround(const QRectF& hole, double radius, const QColor& color) {
  if (!translucent_) return;
  QPainterPath path;
  // With odd-even filling, the rounded rectangle inside the full bounds is crossed twice and so
  // stays unfilled: that is the hole.
  path.setFillRule(Qt::OddEvenFill);
  path.addRect(bounds());
  path.addRoundedRect(hole, radius, radius);
  painter_.fillPath(path, color);
}

void OverlayCanvas::dimAll(const QColor& color) {
  if (translucent_) painter_.fillRect(bounds(), color);
}

void OverlayCanvas::drawTextCentred(const QString& text, const QRectF& rect, const QFont& font, const QColor& color) {
  painter_.setFont(font);
  painter_.setPen(color);
  painter_.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

void OverlayCanvas::drawCornerBrackets(const QRectF& rect, double length, double thickness, const QColor& color) {
  // Capping the arm at a third of the smaller side keeps the two arms on one side from meeting;
  // for a 60 by 90 rect and a length of 30 the arm is 20.
  const double arm = std::min(std::min(rect.width(), rect.height()) / 3, length);
  const double left = rect.left(), top = rect.top(), right = rect.right(), bottom = rect.bottom();
  // Each row is one L: the end of its vertical arm, the corner, then the end of its horizontal
  // arm.
  const QPointF shapes[4][3] = {
      {{left, top + arm}, {left, top}, {left + arm, top}},
      {{right - arm, top}, {right, top}, {right, top + arm}},
      {{left, bottom - arm}, {left, bottom}, {left + arm, bottom}},
      {{right - arm, bottom}, {right, bottom}, {right, bottom - arm}},
  };
  QPainterPath path;
  for (const auto& shape : shapes) {
    path.moveTo(shape[0]);
    path.lineTo(shape[1]);
    path.lineTo(shape[2]);
  }
  strokeWith(path, QPen(color, thickness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void OverlayCanvas::drawCornerTag(const QString& text, const QRectF& rect, const QColor& accent,
                                  double extraTopInset) {
  const QFont font = overlayFont(11, QFont::Bold);
  const double width = QFontMetricsF(font).horizontalAdvance(text) + 18;
  constexpr double height = 22;
  // The tag needs 12 of room on each side across the rect, and the rect must be taller than 46;
  // otherwise nothing is drawn.
  if (rect.width() <= width + 24 || rect.height() <= 46) return;
  const QRectF tag(rect.left() + 12, rect.top() + 10 + extraTopInset, width, height);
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
  // The centred x is first pulled left to keep 12 from the right edge, then pushed right to keep
  // 12 from the left, so the left margin wins when the view is narrower than the pill; for a view
  // 800 wide, a pill 200 wide and a target centred at 750, x is min(650, 588) = 588.
  const double x = std::max(12.0, std::min(target.center().x() - width / 2, size_.width() - width - 12));
  // Near the top of the view the pill is held 12 below the top and may then cover the target.
  const double y = std::max(target.top() - 12 - height, 12.0);
  const QRectF pill(x, y, width, height);
  const QPainterPath path = roundedRect(pill, height / 2);
  fill(path, pillFill);
  stroke(path, pillStroke, 1.2);
  drawTextCentred(text, pill, font, Qt::white);
}
