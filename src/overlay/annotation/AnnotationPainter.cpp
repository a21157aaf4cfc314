/*
 * Turns an annotation scene into strokes, fills and text on an AnnotationSink for one viewport.
 * Every global point is shifted by the viewport's top left, and fades come from AnnotationTiming,
 * given each element's age against `now`. drawAllElements fixes the stacking order. Finished
 * strokes go through the sink's completedStrokes, whose shown body draws each one with
 * drawSingleStroke, the same routine used for the stroke in progress.
 */
#include "overlay/annotation/AnnotationPainter.h"

#include "overlay/annotation/AnnotationSink.h"
#include "overlay/annotation/AnnotationTiming.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace AnnotationPainter {

namespace {

constexpr double haloDiameter = 44;
constexpr double rippleDotRadius = 5;
constexpr double laserHeadDiameter = 28;
constexpr double laserCoreDiameter = 10;
constexpr double penWidth = 4.5;
constexpr double highlighterWidth = 22;
constexpr double arrowWidth = 4.5;
constexpr double boxWidth = 4;
constexpr double arrowHeadMinimumLength = 8;
constexpr double arrowWingLength = 18;
constexpr double arrowWingAngle = std::numbers::pi / 6;

// Only alpha is clamped, because callers scale it by fade factors; colour channels are passed as
// given.
QColor rgba(double r, double g, double b, double a) {
  return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                          static_cast<float>(std::clamp(a, 0.0, 1.0)));
}

QColor withAlpha(QColor color, double alpha) {
  color.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
  return color;
}

QPen roundPen(const QColor& color, double width) { return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

QPainterPath circle(const QPointF& centre, double radius) {
  QPainterPath path;
  path.addEllipse(centre, radius, radius);
  return path;
}

QPainterPath line(const QPointF& from, const QPointF& to) {
  QPainterPath path(from);
  path.lineTo(to);
  return path;
}

QFont keystrokeFont() {
  QFont font(QStringLiteral("monospace"));
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(20);
  font.setBold(true);
  return font;
}

void drawCursorHalo(const AnnotationScene& scene, const Viewport& viewport, AnnotationSink& sink) {
  // A diameter of 44 gives a radius of 22 around the cursor; the translucent fill goes down before
  // its outline.
  const QPainterPath halo = circle(viewport.map(scene.currentCursorGlobalPoint), haloDiameter / 2);
  sink.fill(halo, rgba(1.0, 0.9, 0.18, 0.28));
  sink.stroke(halo, QPen(rgba(1.0, 0.8, 0.1, 0.65), 1.8));
}

void drawClickRipple(const ClickRippleEvent& ripple, double now, const Viewport& viewport, AnnotationSink& sink) {
  const AnnotationTiming::RippleLook look = AnnotationTiming::rippleLook(now - ripple.createdAt);
  const QColor colour = ripple.isRightClick ? rgba(0.22, 0.85, 1.0, look.alpha) : rgba(1.0, 0.72, 0.16, look.alpha);
  const QPointF centre = viewport.map(ripple.point);
  sink.stroke(circle(centre, look.radius), QPen(colour, look.lineWidth));
  // The centre dot shows only while the timing yields a dot alpha; the ring always draws, faded by
  // the look.
  if (look.dotAlpha) sink.fill(circle(centre, rippleDotRadius), withAlpha(colour, *look.dotAlpha));
}

void drawLaserTrail(const std::vector<LaserTrailPoint>& samples, double now, const Viewport& viewport,
                    AnnotationSink& sink) {
  // Each segment runs from the previous sample to this one and fades by this sample's age;
  // strength 1 gives width 7 at alpha 0.85, and strength 0.5 gives width 4.25 at alpha 0.425.
  for (size_t i = 1; i < samples.size(); ++i) {
    const double strength = AnnotationTiming::laserSegmentStrength(now - samples[i].timestamp);
    // Segments too faint to see are skipped rather than drawn transparent.
    if (strength <= AnnotationTiming::visibleOpacity) continue;
    sink.stroke(line(viewport.map(samples[i - 1].point), viewport.map(samples[i].point)),
                QPen(rgba(1.0, 0.16, 0.24, 0.85 * strength), 1.5 + 5.5 * strength, Qt::SolidLine, Qt::RoundCap));
  }
}

void drawLaserHead(const QPointF& head, const Viewport& viewport, AnnotationSink& sink) {
  const QPointF centre = viewport.map(head);
  sink.fill(circle(centre, laserHeadDiameter / 2), rgba(1.0, 0.15, 0.22, 0.38));
  // Filled after the glow so the near-white core sits on top.
  sink.fill(circle(centre, laserCoreDiameter / 2), rgba(1.0, 0.95, 0.95, 1.0));
}

// Requires latestKeystrokeLabel to be set; drawAllElements checks it before calling.
void drawKeystrokeText(const AnnotationScene& scene, double now, const Viewport& viewport, AnnotationSink& sink) {
  const double opacity = AnnotationTiming::keystrokeOpacity(now - scene.latestKeystrokeTime);
  if (opacity <= AnnotationTiming::visibleOpacity) return;
  // Without a capture focus the box centres on this viewport; with one, viewports that do not
  // touch it draw nothing.
  const QRectF focus = scene.captureFocusRect.value_or(viewport.globalRect);
  if (!viewport.globalRect.intersects(focus)) return;
  const QFont font = keystrokeFont();
  const QSizeF textSize = QFontMetricsF(font).size(Qt::TextSingleLine, *scene.latestKeystrokeLabel);
  const QRectF box = keystrokeBox(textSize, focus, viewport);
  QPainterPath rounded;
  rounded.addRoundedRect(box, 13, 13);
  sink.fill(rounded, rgba(0.08, 0.10, 0.15, 0.84 * opacity));
  sink.stroke(rounded, QPen(rgba(1, 1, 1, 0.28 * opacity), 1.4));
  // The text is centred in the box, which is at least 34 wider and 18 taller than the text.
  const QRectF textRect(box.center() - QPointF(textSize.width() / 2, textSize.height() / 2), textSize);
  sink.text(textRect, *scene.latestKeystrokeLabel, font, rgba(1, 1, 1, opacity));
}

}  // namespace

QRectF keystrokeBox(const QSizeF& textSize, const QRectF& focusGlobalRect, const Viewport& viewport) {
  const QRectF& v = viewport.globalRect;
  // At least 92 wide: a text 40 wide gets 92, a text 100 wide gets 134.
  const double width = std::max(textSize.width() + 34, 92.0);
  const double height = textSize.height() + 18;
  const double left = focusGlobalRect.center().x() - v.x() - width / 2;
  // Measured upwards from the viewport's bottom, as the rule is stated.
  const double aboveBottom = std::max(v.bottom() - focusGlobalRect.bottom() + 46, 36.0);
  // Example: viewport (0, 0, 1920, 1080), focus (100, 100, 800, 600), text 60 × 24 give width 94,
  // height 42 and aboveBottom 1080 − 700 + 46 = 426, so the box is (453, 612, 94, 42), its bottom
  // at 654, 46 above the focus's 700. A focus ending 20 below the viewport gives 26, which is
  // raised to 36.
  return {left, v.height() - aboveBottom - height, width, height};
}

void drawSingleStroke(const AnnotationStroke& stroke, const Viewport& viewport, AnnotationSink& sink) {
  const auto& points = stroke.points;
  if (points.empty()) return;
  switch (stroke.kind) {
    case AnnotationStroke::Kind::pen:
    case AnnotationStroke::Kind::highlighter: {
      // One path stroked once: a highlighter crossing itself keeps one tint.
      QPainterPath path(viewport.map(points.front()));
      for (size_t i = 1; i < points.size(); ++i) path.lineTo(viewport.map(points[i]));
      const double width = stroke.kind == AnnotationStroke::Kind::highlighter ? highlighterWidth : penWidth;
      sink.stroke(path, roundPen(stroke.color, width));
      return;
    }
    case AnnotationStroke::Kind::arrow: {
      // An arrow or a box needs its two points; any extra points are ignored.
      if (points.size() < 2) return;
      const QPointF tail = points[0];
      const QPointF head = points[1];
      const QPen pen = roundPen(stroke.color, arrowWidth);
      sink.stroke(line(viewport.map(tail), viewport.map(head)), pen);
      // Arrows 8 or less long get only the shaft; mapping only shifts points, so measuring before
      // it gives the same length.
      if (std::hypot(head.x() - tail.x(), head.y() - tail.y()) <= arrowHeadMinimumLength) return;
      const double angle = std::atan2(head.y() - tail.y(), head.x() - tail.x());
      // Each wing point lies 18 back from the head, turned 30° to either side: tail (0, 0) and
      // head (100, 0) give wings near (84.41, −9) and (84.41, 9).
      const auto wing = [&](double offset) {
        return head - arrowWingLength * QPointF(std::cos(angle + offset), std::sin(angle + offset));
      };
      // Both wings form one path through the head, so the round join shapes the tip.
      QPainterPath wings(viewport.map(wing(arrowWingAngle)));
      wings.lineTo(viewport.map(head));
      wings.lineTo(viewport.map(wing(-arrowWingAngle)));
      sink.stroke(wings, pen);
      return;
    }
    case AnnotationStroke::Kind::rect: {
      if (points.size() < 2) return;
      QPainterPath box;
      // Normalized, so the two points may be any pair of opposite corners.
      box.addRect(QRectF(viewport.map(points[0]), viewport.map(points[1])).normalized());
      sink.stroke(box, roundPen(stroke.color, boxWidth));
      return;
    }
  }
}

void drawAllElements(const AnnotationScene& scene, const QRectF& viewportGlobalRect, double now, AnnotationSink& sink) {
  const Viewport viewport{viewportGlobalRect};
  if (scene.isCursorHaloEnabled) drawCursorHalo(scene, viewport, sink);
  for (const ClickRippleEvent& ripple : scene.clickRipples) drawClickRipple(ripple, now, viewport, sink);
  sink.completedStrokes(scene.completedStrokes, viewportGlobalRect);
  if (scene.activeStroke) drawSingleStroke(*scene.activeStroke, viewport, sink);
  drawLaserTrail(scene.laserPoints, now, viewport, sink);
  if (scene.activeLaserHead) drawLaserHead(*scene.activeLaserHead, viewport, sink);
  if (scene.latestKeystrokeLabel) drawKeystrokeText(scene, now, viewport, sink);
}

}  // namespace AnnotationPainter

void AnnotationSink::completedStrokes(const std::vector<AnnotationStroke>& strokes, const QRectF& viewportGlobalRect) {
  const AnnotationPainter::Viewport viewport{viewportGlobalRect};
  // Strokes are drawn in list order, so later strokes cover earlier ones.
  for (const AnnotationStroke& stroke : strokes) AnnotationPainter::drawSingleStroke(stroke, viewport, *this);
}
