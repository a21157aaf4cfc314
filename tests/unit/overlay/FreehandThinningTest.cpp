/*
 * Feeds drag points through FreehandThinning one append at a time and checks which points it
 * keeps. A table covers exact cases. A long gentle arc must be followed by the kept segments
 * within lineTolerance. A dense wavy stroke must draw almost the same pen stroke from under a
 * quarter of its points. penStroke draws through AnnotationPainter::drawSingleStroke into a
 * transparent 220 pixel square for that comparison.
 */
#include "overlay/annotation/AnnotationPainter.h"
#include "overlay/annotation/AnnotationSink.h"
#include "overlay/annotation/FreehandThinning.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::vector<QPointF> thinned(const std::vector<QPointF>& dragPoints) {
  FreehandThinning thinning;
  std::vector<QPointF> kept;
  // The same kept vector goes to every append, so the thinner may rewrite its tail as the line
  // grows; only the result after the last point is checked.
  for (const QPointF& point : dragPoints) thinning.append(kept, point);
  return kept;
}

QImage penStroke(const std::vector<QPointF>& points) {
  QImage image(220, 220, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  PainterSink sink(painter);
  AnnotationPainter::drawSingleStroke({.kind = AnnotationStroke::Kind::pen, .color = Qt::red, .points = points},
                                      {QRectF(0, 0, 220, 220)}, sink);
  return image;
}

}  // namespace

TEST(FreehandThinning, keepsOnlyThePointsThatShapeTheLine) {
  struct Row {
    const char* name;
    std::vector<QPointF> drag;
    std::vector<QPointF> kept;
  };
  const Row rows[] = {
      {"a single press", {{5, 5}}, {{5, 5}}},
      {"a repeated point", {{5, 5}, {5, 5}, {9, 9}, {9, 9}}, {{5, 5}, {9, 9}}},
      {"points closer than a pixel", {{0, 0}, {0.4, 0}, {0.8, 0.3}, {4, 7}}, {{0, 0}, {4, 7}}},
      {"a jitter beside a kept point", {{0, 0}, {5, 0}, {5.5, 0.5}, {5, 9}}, {{0, 0}, {5, 0}, {5, 9}}},
      {"a straight run", {{0, 0}, {2, 1}, {4, 2}, {6, 3}, {10, 5}}, {{0, 0}, {10, 5}}},
      {"a corner", {{0, 0}, {10, 0}, {10, 10}}, {{0, 0}, {10, 0}, {10, 10}}},
      {"going back over the line", {{0, 0}, {10, 0}, {4, 0}}, {{0, 0}, {10, 0}, {4, 0}}},
      {"a zigzag", {{0, 0}, {3, 3}, {6, 0}, {9, 3}}, {{0, 0}, {3, 3}, {6, 0}, {9, 3}}},
      // The newest point ends the line even when it lies close to the last kept one.
      {"a short last step", {{0, 0}, {10, 0}, {10, 10}, {10.3, 10.2}}, {{0, 0}, {10, 0}, {10, 10}, {10.3, 10.2}}},
  };
  for (const Row& row : rows) EXPECT_EQ(thinned(row.drag), row.kept) << row.name;
}

TEST(FreehandThinning, aLongGentleCurveIsNotCutShort) {
  // Each step bends less than the tolerance, but together they bend well
  // beyond it: the line must still follow the arc.
  std::vector<QPointF> arc;
  constexpr double radius = 20000;
  for (int i = 0; i <= 400; ++i) {
    // Each step moves 0.5 pixel along a circle of radius 20000, so the 400 steps cover 200 pixels
    // and turn 0.01 radian; one chord from end to end would pass 0.25 pixel from the arc's middle.
    const double angle = i * 0.5 / radius;
    arc.emplace_back(radius * std::sin(angle), radius * (1 - std::cos(angle)));
  }
  const std::vector<QPointF> kept = thinned(arc);
  ASSERT_LT(kept.size(), arc.size());
  EXPECT_EQ(kept.front(), arc.front());
  EXPECT_EQ(kept.back(), arc.back());
  for (const QPointF& point : arc) {
    // For each arc point, its distance to the nearest kept segment: the point is projected onto
    // each segment, with t clamped to 0..1 so the ends of the segment bound the distance.
    double nearest = 1e9;
    for (size_t i = 1; i < kept.size(); ++i) {
      const QPointF a = kept[i - 1], b = kept[i];
      const QPointF d = b - a;
      const double t = std::clamp(QPointF::dotProduct(point - a, d) / QPointF::dotProduct(d, d), 0.0, 1.0);
      nearest = std::min(nearest, std::hypot(point.x() - (a.x() + t * d.x()), point.y() - (a.y() + t * d.y())));
    }
    // The 1e-9 absorbs floating-point rounding in the distance.
    EXPECT_LE(nearest, FreehandThinning::lineTolerance + 1e-9) << point.x();
  }
}

TEST(FreehandThinning, aDenseHandDrawnStrokeLooksTheSameWithFarFewerPoints) {
  // A slow hand: a wavy line sampled every fifth of a pixel.
  std::vector<QPointF> drag;
  for (int i = 0; i <= 1000; ++i) {
    // 1001 points with x from 10 to 210, and y between 50 and 170, all inside the 220 pixel image.
    const double x = 10 + i * 0.2;
    drag.emplace_back(x, 110 + 60 * std::sin(x / 25));
  }
  const std::vector<QPointF> kept = thinned(drag);
  // Fewer than 250 of the 1001 points may be kept.
  EXPECT_LT(kept.size(), drag.size() / 4);
  const QImage all = penStroke(drag);
  const QImage fewer = penStroke(kept);
  int differing = 0;
  int painted = 0;
  for (int y = 0; y < all.height(); ++y) {
    for (int x = 0; x < all.width(); ++x) {
      const QRgb a = all.pixel(x, y), b = fewer.pixel(x, y);
      painted += qAlpha(a) > 0;
      // Only antialiased edge pixels may differ, and only a little.
      if (std::abs(qAlpha(a) - qAlpha(b)) > 64) ++differing;
    }
  }
  ASSERT_GT(painted, 1000);
  // At most one painted pixel in fifty may differ.
  EXPECT_LT(differing, painted / 50);
}
