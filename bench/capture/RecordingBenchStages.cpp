#include "RecordingBenchStages.h"

#include "RecordingBenchThreads.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

namespace {

// Threads are named after their queues, cut to the last 15 characters.
std::string threadName(const std::string& queue) { return queue.size() > 15 ? queue.substr(queue.size() - 15) : queue; }

struct Stage {
  const char* label;
  std::vector<std::string> threads;
};

// The encoder's own worker threads are started while the engine's control
// queue opens the file, and take that thread's name; the queue itself sleeps
// while the recording runs.
const std::vector<Stage>& stages() {
  static const std::vector<Stage> all{
      {"capture thread (grab, pointer, fitting)", {"screen capture"}},
      {"writer queue (checks, composing, hand-off)", {threadName("com.brivora.writer")}},
      {"audio (sound client, routing, AAC)",
       {"threaded-ml", threadName("com.brivora.audiomonitor"), threadName("media.audio-encode")}},
      {"main thread (event loop)", {mainThreadName}},
  };
  return all;
}

const std::string videoEncodeThread = threadName("media.video-encode");
const std::string encoderWorkers = threadName("com.brivora.engine");

}  // namespace

double EngineReport::windowCpuSeconds() const {
  double sum = 0;
  for (const auto& [name, seconds] : threadSeconds) sum += seconds;
  return sum;
}

bool parseEngineReport(const std::string& output, EngineReport& report) {
  std::istringstream lines(output);
  std::string line;
  bool totals = false;
  while (std::getline(lines, line)) {
    double first = 0;
    double second = 0;
    char name[64] = {};
    if (std::sscanf(line.c_str(), "cpu %lf recorded %lf", &first, &second) == 2) {
      report.cpuSeconds = first;
      report.recordedSeconds = second;
      totals = true;
    } else if (std::sscanf(line.c_str(), "window %lf", &first) == 1) {
      report.windowSeconds = first;
    } else if (std::sscanf(line.c_str(), "thread %lf %63[^\n]", &first, name) == 2) {
      report.threadSeconds[name] += first;
    } else if (std::sscanf(line.c_str(), "convert %lf", &first) == 1) {
      report.conversionMs = first;
    }
  }
  return totals && report.windowSeconds > 0;
}

void printStages(const std::string& run, const EngineReport& report, int fps, double encodedPerSecond) {
  const double window = report.windowSeconds;
  const double ticks = window * fps;
  std::printf("\n%s: the steady %.1f s (%.0f frame intervals)\n", run.c_str(), window, ticks);
  std::printf("  %-44s %11s %10s\n", "stage", "% of a core", "ms/frame");
  const auto line = [&](const char* label, double seconds) {
    std::printf("  %-44s %11.2f %10.3f\n", label, seconds / window * 100, seconds / ticks * 1000);
  };
  std::map<std::string, double> rest = report.threadSeconds;
  const auto take = [&rest](const std::string& name) {
    const auto found = rest.find(name);
    if (found == rest.end()) return 0.0;
    const double seconds = found->second;
    rest.erase(found);
    return seconds;
  };
  double aroundEncoder = 0;
  for (const Stage& stage : stages()) {
    double seconds = 0;
    for (const std::string& name : stage.threads) seconds += take(name);
    line(stage.label, seconds);
    aroundEncoder += seconds;
  }
  const double conversion = report.conversionMs / 1000 * encodedPerSecond * window;
  line("BGRA->I420 conversion (on the encode queue)", conversion);
  aroundEncoder += conversion;
  // Never below nothing: a still screen's few pictures may all come before the window.
  const double encoder = std::max(0.0, take(videoEncodeThread) - conversion + take(encoderWorkers));
  line("encoder (its threads and its feeding)", encoder);
  double other = 0;
  for (const auto& [name, seconds] : rest) other += seconds;
  line("other threads", other);
  aroundEncoder += other;
  line("total", report.windowCpuSeconds());
  if (encoder > 0) std::printf("  everything but the encoder / the encoder: %.3f\n", aroundEncoder / encoder);
  std::fflush(stdout);
}
