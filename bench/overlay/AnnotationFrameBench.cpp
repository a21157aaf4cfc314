// One animation frame of a canvas covered with a long lecture's drawings:
// 300 long freehand strokes (pen and highlighter) under a cursor halo, a
// click ripple, a laser trail, a stroke in progress and a keystroke text.
// Compares drawing every stroke at every frame, from every drag point or
// from the thinned points, with drawing the committed strokes from their
// kept picture.
#include "overlay/annotation/AnnotationPainter.h"
#include "overlay/annotation/AnnotationSink.h"
#include "overlay/annotation/CommittedStrokesCache.h"
#include "overlay/annotation/FreehandThinning.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr double now = 1000;
const QRectF screen(0, 0, 1920, 1080);
constexpr int strokeCount = 300;
// A slow hand on a 1000 Hz mouse: a drag point every third of a pixel.
constexpr int dragPointsPerStroke = 1500;

std::vector<QPointF> dragPoints(int index) {
  std::vector<QPointF> points;
  const double top = 60 + (index * 37) % 960;
  const double left = 40 + (index * 113) % 1400;
  for (int i = 0; i < dragPointsPerStroke; ++i) {
    const double x = left + i / 3.0;
    points.emplace_back(x, top + 30 * std::sin(x / 40 + index));
  }
  return points;
}

AnnotationScene lectureScene(bool thinned) {
  AnnotationScene scene;
  for (int i = 0; i < strokeCount; ++i) {
    std::vector<QPointF> points = dragPoints(i);
    if (thinned) {
      FreehandThinning thinning;
      std::vector<QPointF> kept;
      for (const QPointF& point : points) thinning.append(kept, point);
      points = std::move(kept);
    }
    const bool highlighter = i % 3 == 0;
    scene.completedStrokes.push_back(
        {.kind = highlighter ? AnnotationStroke::Kind::highlighter : AnnotationStroke::Kind::pen,
         .color = highlighter ? QColor::fromRgbF(1.0f, 0.88f, 0.16f, 0.42f) : QColor::fromRgbF(1.0f, 0.24f, 0.28f),
         .points = std::move(points)});
  }
  scene.activeStroke = AnnotationStroke{.kind = AnnotationStroke::Kind::pen,
                                        .color = QColor::fromRgbF(0.2f, 0.84f, 1.0f),
                                        .points = {{900, 500}, {950, 520}, {1000, 560}}};
  scene.isCursorHaloEnabled = true;
  scene.currentCursorGlobalPoint = {1000, 560};
  scene.addClickRipple({.point = {700, 300}, .createdAt = now - 0.2});
  for (int i = 0; i < 40; ++i) scene.laserPoints.push_back({{1200.0 + 5 * i, 700.0 + 2 * i}, now - 1.0 + i * 0.025});
  scene.activeLaserHead = QPointF(1395, 778);
  scene.latestKeystrokeLabel = QStringLiteral("⌘ Z");
  scene.latestKeystrokeTime = now;
  return scene;
}

void paintFrame(QImage& frame, const AnnotationScene& scene, CommittedStrokesCache* cache) {
  QPainter painter(&frame);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(frame.rect(), Qt::transparent);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  PainterSink sink(painter, cache);
  AnnotationPainter::drawAllElements(scene, screen, now, sink);
}

void frame(benchmark::State& state, bool thinned, bool cached) {
  const AnnotationScene scene = lectureScene(thinned);
  QImage image(screen.size().toSize(), QImage::Format_ARGB32_Premultiplied);
  CommittedStrokesCache cache;
  size_t points = 0;
  for (const AnnotationStroke& stroke : scene.completedStrokes) points += stroke.points.size();
  for (auto _ : state) {
    paintFrame(image, scene, cached ? &cache : nullptr);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["points"] = static_cast<double>(points);
}

void BM_FrameDrawingEveryDragPoint(benchmark::State& state) { frame(state, false, false); }
void BM_FrameDrawingThinnedStrokes(benchmark::State& state) { frame(state, true, false); }
void BM_FrameFromKeptStrokes(benchmark::State& state) { frame(state, true, true); }

BENCHMARK(BM_FrameDrawingEveryDragPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameDrawingThinnedStrokes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameFromKeptStrokes)->Unit(benchmark::kMillisecond);

}  // namespace

// Fonts for the keystroke text need a GUI application.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
