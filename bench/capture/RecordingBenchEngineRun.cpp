#include "RecordingBenchEngineRun.h"

#include "EngineHarness.h"
#include "EventLoopWait.h"

#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int recordWithEngine(int fps, double seconds, const QString& path) {
  EngineHarness harness;
  if (!harness.startIdleMonitor()) {
    std::fprintf(stderr, "the system sound never came\n");
    return 1;
  }
  RecordingSessionRequest request;
  request.mode = CaptureTargetMode::fullScreen;
  request.fps = fps;
  request.outputURL = path;
  const double cpuBefore = cpuSeconds();
  if (const auto error = harness.start(request)) {
    std::fprintf(stderr, "the recording did not start: %s\n", qPrintable(error->message));
    return 1;
  }
  QElapsedTimer clock;
  clock.start();
  spinFor(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
  const double recorded = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  if (!harness.stop()) {
    std::fprintf(stderr, "the recording did not finish\n");
    return 1;
  }
  std::printf("cpu %.3f recorded %.3f\n", cpuSeconds() - cpuBefore, recorded);
  return 0;
}
