#include "platform/media/ffmpeg/X264Threads.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

// Measured recording a moving 1920x1080 desktop at 60 fps (124 million
// pixels a second) with the veryfast preset on an 8-core AMD EPYC: x264's
// frame threads together used about 0.65 of a core, its lookahead about
// 0.82 (0.81 to 0.87 over runs, on one thread or shared out to three).
constexpr double pixelsPerSecondMeasured = 1920.0 * 1080 * 60;
constexpr double frameCoresMeasured = 0.65;
constexpr double lookaheadCoresMeasured = 0.82;
constexpr double plannedShareOfACore = 1.0 / 3;
// Each frame thread holds pictures of its own, about 25 MiB at 1080p. Left
// to itself x264 runs 1.5 per core: at 1080p60 on 8 cores the recording's
// peak memory was 550 MiB with those 12, 354 MiB with 4.
constexpr int maxFrameThreads = 4;

int threadsFor(double cores) { return static_cast<int>(std::ceil(cores / plannedShareOfACore)); }

}  // namespace

int usableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

X264Threads x264ThreadsFor(const VideoTrackSettings& settings, int coresToUse) {
  const double pixelRate = static_cast<double>(settings.width) * settings.height * settings.expectedFrameRate;
  const double load = pixelRate / pixelsPerSecondMeasured;
  const int cores = std::max(1, coresToUse);
  X264Threads threads;
  // One more frame thread than the work asks for: a picture's motion search
  // waits for the rows of the picture before it that it reaches.
  threads.frameThreads = std::clamp(threadsFor(load * frameCoresMeasured) + 1, 1, std::min(cores, maxFrameThreads));
  threads.lookaheadThreads = std::clamp(threadsFor(load * lookaheadCoresMeasured), 1, cores);
  return threads;
}
