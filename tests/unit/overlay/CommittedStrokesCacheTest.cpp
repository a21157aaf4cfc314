/*
 * Checks that completed strokes drawn through a CommittedStrokesCache give the same pixels and the
 * same coverage as each stroke drawn directly. render paints a scene into a transparent
 * premultiplied image through a PainterSink, with or without the cache, so each test can compare
 * the two paths. pictureRedraws counts how often the cache rebuilt its kept picture. That count
 * separates appended strokes, which are drawn over the kept picture, from undo, clear, another
 * viewport or another scale, which each rebuild it. Halo, ripple, active stroke and laser are
 * drawn alongside the cache and must match within rounding.
 */
#include "overlay/annotation/AnnotationPainter.h"
#include "overlay/annotation/AnnotationSink.h"
#include "overlay/annotation/CommittedStrokesCache.h"
#include "overlay/annotation/CoverageSink.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double now = 500;
// The default viewport, which all fixture strokes fit inside.
const QRectF screen(0, 0, 240, 180);

// Channels run 0 to 1 and alpha defaults to opaque; the two highlighters use 0.42, so where they
// cross the blend shows.
QColor ink(double r, double g, double b, double a = 1.0) {
  return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a));
}

AnnotationStroke stroke(AnnotationStroke::Kind kind, std::vector<QPointF> points, QColor colour) {
  return {.kind = kind, .color = colour, .points = std::move(points)};
}

// Pen, two crossing highlighters, an arrow and a box, overlapping each other.
std::vector<AnnotationStroke> fixtureStrokes() {
  std::vector<QPointF> wave;
  // 61 points, x from 10 to 220 in steps of 3.5, y swinging 40 either side of 90.
  for (int i = 0; i <= 60; ++i) wave.emplace_back(10 + 3.5 * i, 90 + 40 * std::sin(i / 6.0));
  return {
      stroke(AnnotationStroke::Kind::pen, wave, ink(1.0, 0.24, 0.28)),
      stroke(AnnotationStroke::Kind::highlighter, {{20, 30}, {120, 150}, {220, 40}}, ink(1.0, 0.88, 0.16, 0.42)),
      stroke(AnnotationStroke::Kind::highlighter, {{30, 140}, {200, 60}}, ink(0.20, 0.94, 0.48, 0.42)),
      stroke(AnnotationStroke::Kind::arrow, {{40, 20}, {190, 120}}, ink(0.20, 0.84, 1.0)),
      stroke(AnnotationStroke::Kind::rect, {{60, 40}, {170.5, 150.5}}, ink(1.0, 0.88, 0.16)),
  };
}

// The frame drawn stroke by stroke, or through the cache; `scale` as the
// window recordings draw at the captured pixel size.
QImage render(const AnnotationScene& scene, CommittedStrokesCache* cache, const QRectF& viewport = screen,
              double scale = 1) {
  // The image is the viewport's size times scale, so a 200 by 150 viewport at scale 2 gives 400 by
  // 300 pixels; painter.scale keeps the drawing in viewport units.
  QImage image((viewport.size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.scale(scale, scale);
  PainterSink sink(painter, cache);
  AnnotationPainter::drawAllElements(scene, viewport, now, sink);
  return image;
}

// The largest difference of any channel of any pixel.
int largestDifference(const QImage& a, const QImage& b) {
  // A size mismatch scores 256, above any channel difference of 255, so every tolerance check
  // fails on it.
  if (a.size() != b.size()) return 256;
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* lineA = reinterpret_cast<const uchar*>(a.constScanLine(y));
    const auto* lineB = reinterpret_cast<const uchar*>(b.constScanLine(y));
    // Four bytes per pixel in the 32-bit images render makes, compared as raw premultiplied bytes.
    for (int i = 0; i < a.width() * 4; ++i) largest = std::max(largest, std::abs(lineA[i] - lineB[i]));
  }
  return largest;
}

int paintedPixels(const QImage& image) {
  int painted = 0;
  for (int y = 0; y < image.height(); ++y) {
    // A pixel counts as painted when its alpha is not zero.
    for (int x = 0; x < image.width(); ++x) painted += qAlpha(image.pixel(x, y)) != 0;
  }
  return painted;
}

}  // namespace

TEST(CommittedStrokesCache, drawsTheSamePictureAsEveryStrokeDrawnDirectly) {
  AnnotationScene scene;
  scene.completedStrokes = fixtureStrokes();
  CommittedStrokesCache cache;
  const QImage direct = render(scene, nullptr);
  // Guards against a trivial pass where both images come out empty.
  ASSERT_GT(paintedPixels(direct), 5000);
  EXPECT_EQ(render(scene, &cache), direct) << "the frame that makes the picture";
  EXPECT_EQ(render(scene, &cache), direct) << "a frame from the kept picture";
  // Two cached frames but one rebuild: the second frame draws the picture it kept.
  EXPECT_EQ(cache.pictureRedraws(), 1);
}

TEST(CommittedStrokesCache, whatAnimatesStillLiesUnderAndOverTheStrokes) {
  AnnotationScene scene;
  scene.completedStrokes = fixtureStrokes();
  scene.isCursorHaloEnabled = true;
  scene.currentCursorGlobalPoint = {120, 90};
  scene.addClickRipple({.point = {70, 60}, .createdAt = now - 0.1});
  scene.activeStroke = stroke(AnnotationStroke::Kind::pen, {{10, 10}, {230, 170}}, ink(0.2, 0.84, 1.0));
  scene.laserPoints = {{{200, 20}, now - 0.2}, {{220, 160}, now}};
  scene.activeLaserHead = QPointF(220, 160);
  CommittedStrokesCache cache;
  // This first frame builds the picture, so the frame compared next is drawn from the kept one.
  render(scene, &cache);
  // Halo and ripple blend under the picture instead of under each stroke:
  // the same up to rounding.
  EXPECT_LE(largestDifference(render(scene, &cache), render(scene, nullptr)), 2);
}

TEST(CommittedStrokesCache, newStrokesAddToThePictureAndUndoOrClearRedrawIt) {
  const std::vector<AnnotationStroke> all = fixtureStrokes();
  AnnotationScene scene;
  CommittedStrokesCache cache;
  for (const AnnotationStroke& next : all) {
    scene.completedStrokes.push_back(next);
    // Each pass appends one stroke; the reference render passes no cache and leaves the cache's
    // count alone.
    EXPECT_EQ(render(scene, &cache), render(scene, nullptr)) << scene.completedStrokes.size() << " strokes";
  }
  EXPECT_EQ(cache.pictureRedraws(), 1) << "appended strokes are drawn over the kept picture";

  scene.completedStrokes.pop_back();  // undo
  const QImage afterUndo = render(scene, &cache);
  EXPECT_EQ(afterUndo, render(scene, nullptr));
  // A removed stroke cannot be taken off the kept picture, so undo costs a rebuild, the second.
  EXPECT_EQ(cache.pictureRedraws(), 2);

  scene.clearDrawings();
  // The cache must not go on showing its old picture once the scene is cleared.
  EXPECT_EQ(paintedPixels(render(scene, &cache)), 0) << "cleared strokes still show";
  scene.completedStrokes.push_back(all.front());
  EXPECT_EQ(render(scene, &cache), render(scene, nullptr));
  // Across the clear and the first new stroke the picture is rebuilt once more, three times in
  // all.
  EXPECT_EQ(cache.pictureRedraws(), 3);
}

TEST(CommittedStrokesCache, anotherViewportOrScaleRedrawsThePicture) {
  AnnotationScene scene;
  scene.completedStrokes = fixtureStrokes();
  CommittedStrokesCache cache;
  render(scene, &cache);
  const QRectF movedWindow(30, 20, 200, 150);
  EXPECT_EQ(render(scene, &cache, movedWindow), render(scene, nullptr, movedWindow));
  EXPECT_EQ(render(scene, &cache, movedWindow, 2), render(scene, nullptr, movedWindow, 2));
  // The moved viewport rebuilds once and the doubled scale again, making three with the first
  // frame.
  EXPECT_EQ(cache.pictureRedraws(), 3);
}

TEST(CommittedStrokesCache, keepsTheCoverageOfTheStrokesUntilTheyChange) {
  AnnotationScene scene;
  scene.completedStrokes = fixtureStrokes();
  CommittedStrokesCache cache;
  // CoverageSink gathers the region the elements cover rather than pixels, with or without the
  // cache.
  const auto coverage = [&](CommittedStrokesCache* withCache) {
    CoverageSink sink(withCache);
    AnnotationPainter::drawAllElements(scene, screen, now, sink);
    return sink.region();
  };
  EXPECT_EQ(coverage(&cache), coverage(nullptr));
  scene.completedStrokes.pop_back();
  EXPECT_EQ(coverage(&cache), coverage(nullptr)) << "undo";
  scene.completedStrokes.push_back(fixtureStrokes().back());
  EXPECT_EQ(coverage(&cache), coverage(nullptr)) << "a new stroke";
  scene.clearDrawings();
  // Coverage kept from earlier strokes must not outlive a clear.
  EXPECT_TRUE(coverage(&cache).isEmpty()) << "clear";
}
