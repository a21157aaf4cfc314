// Composing must stay far below a frame's time (33 ms at 30 fps): one copy
// of the screen and the small cached cards, never a text rendering per frame.
#include "capture/compositor/VideoFrameCompositor.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Text needs a Qt application; one for the whole run.
void ensureApplication() {
  static int argc = 1;
  static char name[] = "capture_bench";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication application(argc, argv);
}

enum class Extras { watermark, shield, webcamAndWatermark };

CompositionOptions options(Extras extras) {
  CompositionOptions options;
  if (extras != Extras::shield) {
    options.watermarkConfig.isEnabled = true;
    options.watermarkConfig.customText = u"Brivora 솔바네"_s;
  }
  if (extras == Extras::shield) options.isPrivacyShieldOn = true;
  if (extras == Extras::webcamAndWatermark) {
    QImage camera(640, 480, QImage::Format_RGB32);
    camera.fill(Qt::darkCyan);
    options.webcamImage = camera;
  }
  return options;
}

void compose(benchmark::State& state, Extras extras) {
  ensureApplication();
  const int width = static_cast<int>(state.range(0));
  const int height = width * 9 / 16;
  const auto source = std::make_shared<PixelBuffer>(width, height);
  VideoFrameCompositor compositor;
  const CompositionOptions composition = options(extras);
  benchmark::DoNotOptimize(compositor.processFrameIfNeeded(source, composition));  // draws the cached cards
  for (auto _ : state) {
    PixelBufferRef output = compositor.processFrameIfNeeded(source, composition);
    if (!output) state.SkipWithError("no output buffer");
    benchmark::DoNotOptimize(output);
  }
}

// The floor under every composed frame: one copy of the screen into a new
// buffer.
void copyFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const auto pool = PixelBufferPool::create(width, width * 9 / 16, 4);
  const PixelBuffer source(width, width * 9 / 16);
  for (auto _ : state) {
    PixelBufferRef output = pool->take();
    std::memcpy(output->data(), source.data(), source.byteCount());
    benchmark::DoNotOptimize(output->data());
  }
}

}  // namespace

BENCHMARK(copyFrame)->Arg(1920)->Arg(3840)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(compose, watermark, Extras::watermark)->Arg(1920)->Arg(3840)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(compose, shield, Extras::shield)->Arg(1920)->Arg(3840)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(compose, webcamAndWatermark, Extras::webcamAndWatermark)
    ->Arg(1920)
    ->Arg(3840)
    ->Unit(benchmark::kMillisecond);
