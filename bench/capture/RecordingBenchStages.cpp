/*
 * Turns an engine run's printed report into an EngineReport, sums several rounds' reports into
 * one, and prints where the steady window's CPU went. printStages works on a copy of the
 * per-thread figures. Each stage takes its threads out of that copy by name, in this order: the
 * fixed stages, then the conversion carved out of the writer queue, then the encoder. So each
 * thread lands on one line, and whatever no stage names is shown as other threads. Names here are
 * cut by threadNameOf the way the threads' own are, so they match the keys of the report's map.
 */
#include "RecordingBenchStages.h"

#include "X264ThreadNames.h"

#include <algorithm>
#include <optional>
#include <cstdio>
#include <sstream>
#include <vector>

namespace {

// A printed stage: its label and the names of the threads whose use it sums, as they appear as
// keys of EngineReport::threads.
struct Stage {
  const char* label;
  std::vector<std::string> threads;
};

// Defined before stages() in this file, so it already has its value when stages() first builds its
// list.
const std::string writerThread = threadNameOf("com.brivora.writer");

// Built once, on the first call. Since take erases a thread once claimed, a name listed in two
// stages would count only in the first one printed.
const std::vector<Stage>& stages() {
  static const std::vector<Stage> all{
      {"capture thread (grab, pointer, fitting)", {"screen capture"}},
      {"writer queue (checks, composing, hand-off)", {writerThread}},
      {"audio (sound client and routing, AAC)", {"threaded-ml", threadNameOf("media.audio-encode")}},
      {"main thread (event loop)", {mainThreadName}},
  };
  return all;
}

// The encoding queue feeds the encoder. The encoder's own threads bear the
// library's name; x264's are named after what they do where that can be
// told (see X264ThreadNames.h). The thread that made the track ahead sleeps
// while the recording runs.
const std::string encodingQueue = threadNameOf("media.video-encode");
// Printed after the conversion, apart from the stages() list, so that it stands alone on the side
// of the comparison against everything else.
const Stage encoderStage{"encoder (its threads and its feeding)",
                         {encodingQueue, x264FrameThreadName, x264LookaheadName, x264LookaheadHelperName,
                          x264EncoderThreadName, x265EncoderThreadName}};

}  // namespace

// Every CPU second of the window: the named threads alive at its end plus `ended`, which also
// holds what went to reading the threads.
double EngineReport::windowCpuSeconds() const {
  double sum = 0;
  for (const auto& [name, use] : threads) sum += use.seconds;
  return sum + ended.seconds;
}

// Seconds, wakeups and counts add up. conversionMs is averaged instead, weighted by rounds: 2 ms
// over 3 rounds and 4 ms over 1 round give (6 + 4) / 4 = 2.5 ms. rounds is added last because the
// weighting needs both old counts.
void EngineReport::add(const EngineReport& other) {
  cpuSeconds += other.cpuSeconds;
  aheadCpuSeconds += other.aheadCpuSeconds;
  for (const auto& [name, seconds] : other.aheadThreads) aheadThreads[name] += seconds;
  recordedSeconds += other.recordedSeconds;
  windowSeconds += other.windowSeconds;
  for (const auto& [name, use] : other.threads) {
    threads[name].seconds += use.seconds;
    threads[name].wakeups += use.wakeups;
  }
  ended.seconds += other.ended.seconds;
  ended.wakeups += other.ended.wakeups;
  // The names are a text, not a sum, so the first non-empty one seen is kept.
  if (endedNames.empty()) endedNames = other.endedNames;
  readingSeconds += other.readingSeconds;
  conversionMs = (conversionMs * rounds + other.conversionMs * other.rounds) / (rounds + other.rounds);
  droppedFrames += other.droppedFrames;
  losses.insert(losses.end(), other.losses.begin(), other.losses.end());
  rounds += other.rounds;
}

// Reads the output line by line, the first word choosing which figure a line sets; lines that
// match no pattern are skipped. `thread` and `ahead-thread` lines add to what earlier lines of the
// same name gave, while the others overwrite.
bool parseEngineReport(const std::string& output, EngineReport& report) {
  std::istringstream lines(output);
  std::string line;
  bool totals = false;
  while (std::getline(lines, line)) {
    // Declared inside the loop, so a field a line lacks stays zero or empty for that line.
    double first = 0;
    double second = 0;
    long wakeups = 0;
    int count = 0;
    char name[256] = {};
    if (std::sscanf(line.c_str(), "cpu %lf recorded %lf", &first, &second) == 2) {
      report.cpuSeconds = first;
      report.recordedSeconds = second;
      totals = true;
    } else if (std::sscanf(line.c_str(), "ahead %lf", &first) == 1) {
      report.aheadCpuSeconds = first;
    } else if (std::sscanf(line.c_str(), "ahead-thread %lf %255[^\n]", &first, name) == 2) {
      report.aheadThreads[name] += first;
    } else if (std::sscanf(line.c_str(), "window %lf", &first) == 1) {
      report.windowSeconds = first;
    } else if (std::sscanf(line.c_str(), "thread %lf %ld %255[^\n]", &first, &wakeups, name) == 3) {
      ThreadUse& use = report.threads[name];
      use.seconds += first;
      use.wakeups += wakeups;
    } else if (std::sscanf(line.c_str(), "ended %lf %ld %255[^\n]", &first, &wakeups, name) >= 2) {
      report.ended = {first, wakeups};
      report.endedNames = name;
    } else if (std::sscanf(line.c_str(), "reading %lf", &first) == 1) {
      report.readingSeconds = first;
    } else if (line.rfind("failed ", 0) == 0) {
      report.failure = line.substr(7);
    } else if (std::sscanf(line.c_str(), "convert %lf", &first) == 1) {
      report.conversionMs = first;
    } else if (std::sscanf(line.c_str(), "dropped %d", &count) == 1) {
      report.droppedFrames = count;
    } else if (std::sscanf(line.c_str(), "lost %lf %255s", &first, name) == 2) {
      // A name matching none of LossTrace's causes adds no loss.
      for (int cause = 0; cause < LossTrace::causeCount; ++cause) {
        const auto told = static_cast<LossTrace::Cause>(cause);
        if (std::string(name) == nameOf(told)) report.losses.push_back({first, told});
      }
    }
  }
  // A failed line alone gives false; the totals line and a positive window are both required, and
  // printStages divides by that window.
  return totals && report.windowSeconds > 0;
}

void printStages(const std::string& run, const EngineReport& report, int fps, double encodedPerSecond) {
  const double window = report.windowSeconds;
  // A 10 s window at 30 fps gives 300 frame intervals; a thread that used 1.5 s then shows 15.00 %
  // of a core and 5.000 ms/frame.
  const double ticks = window * fps;
  std::printf("\n%s: the steady %.1f s (%.0f frame intervals) of %d round%s; the engine lost %d changed pictures\n",
              run.c_str(), window, ticks, report.rounds, report.rounds == 1 ? "" : "s", report.droppedFrames);
  std::printf("  %-46s %11s %10s %10s\n", "stage", "% of a core", "ms/frame", "wakeups/s");
  // Without wakeups, as for the conversion line, that column is left blank.
  const auto line = [&](const std::string& label, double seconds, std::optional<long> wakeups = std::nullopt) {
    std::printf("  %-46s %11.2f %10.3f", label.c_str(), seconds / window * 100, seconds / ticks * 1000);
    if (wakeups) std::printf(" %10.0f", static_cast<double>(*wakeups) / window);
    std::printf("\n");
  };
  // A copy, so that take can erase each thread as a stage claims it; what is left at the end is
  // printed as other threads.
  std::map<std::string, ThreadUse> rest = report.threads;
  const auto take = [&rest](const std::string& name) {
    const auto found = rest.find(name);
    if (found == rest.end()) return ThreadUse{};
    const ThreadUse use = found->second;
    rest.erase(found);
    return use;
  };
  // Timed apart at the run's average picture rate, and taken out of the
  // writer queue that does it, which it cannot have cost more than: a still
  // screen's few pictures may all come before the window.
  double conversion = report.conversionMs / 1000 * encodedPerSecond * window;
  if (const auto writer = rest.find(writerThread); writer != rest.end()) {
    conversion = std::min(conversion, writer->second.seconds);
    writer->second.seconds -= conversion;
  }
  // Prints a stage's line, and its threads' when it has several.
  const auto stageLine = [&](const Stage& stage) {
    // A listed thread that the report lacks still gets a line, with zeros.
    std::vector<std::pair<std::string, ThreadUse>> parts;
    ThreadUse sum;
    for (const std::string& name : stage.threads) {
      const ThreadUse use = take(name);
      parts.emplace_back(name, use);
      sum.seconds += use.seconds;
      sum.wakeups += use.wakeups;
    }
    line(stage.label, sum.seconds, sum.wakeups);
    // A stage of one thread has no sub-lines: its own line already is that thread's.
    if (parts.size() > 1) {
      for (const auto& [name, use] : parts) {
        const bool feeds = name == encodingQueue;
        line("  " + name + (feeds ? " (feeding)" : ""), use.seconds, use.wakeups);
      }
    }
    return sum.seconds;
  };
  // Gathers the stages, the conversion and the other threads: the side compared against the
  // encoder.
  double aroundEncoder = 0;
  for (const Stage& stage : stages()) aroundEncoder += stageLine(stage);
  line("BGRA->I420 conversion (on the writer queue)", conversion);
  aroundEncoder += conversion;
  const double encoder = stageLine(encoderStage);
  ThreadUse other;
  for (const auto& [name, use] : rest) {
    other.seconds += use.seconds;
    other.wakeups += use.wakeups;
  }
  line("other threads", other.seconds, other.wakeups);
  for (const auto& [name, use] : rest) {
    if (use.seconds > 0) line("  " + name, use.seconds, use.wakeups);
  }
  aroundEncoder += other.seconds;
  // On neither side of the comparison below: which stage they served only
  // the names of those the window began with tell.
  line("threads that ended in the window", report.ended.seconds, report.ended.wakeups);
  if (!report.endedNames.empty()) std::printf("    of those there at its start: %s\n", report.endedNames.c_str());
  std::printf("    with at most %.2f %% of a core used by all while they were read\n",
              report.readingSeconds / window * 100);
  // Counted from the unreduced report.threads, like windowCpuSeconds, so the writer's time,
  // conversion included, is in the total once.
  long wakeups = report.ended.wakeups;
  for (const auto& [name, use] : report.threads) wakeups += use.wakeups;
  line("total", report.windowCpuSeconds(), wakeups);
  // 0.9 s around the encoder against 3.0 s in it prints 0.300; left out when the encoder used
  // nothing.
  if (encoder > 0) std::printf("  everything but the encoder / the encoder: %.3f\n", aroundEncoder / encoder);
  std::fflush(stdout);
}

void printAhead(const EngineReport& report) {
  std::printf("  ahead of the start, a round's mean: %.3f CPU s, of which\n", report.aheadCpuSeconds / report.rounds);
  std::vector<std::pair<double, std::string>> threads;
  for (const auto& [name, seconds] : report.aheadThreads) threads.emplace_back(seconds / report.rounds, name);
  // Reverse iterators give the largest mean first.
  std::sort(threads.rbegin(), threads.rend());
  for (const auto& [seconds, name] : threads) {
    // Threads under half a millisecond a round are left out.
    if (seconds >= 0.0005) std::printf("    %-44s %8.3f\n", name.c_str(), seconds);
  }
}
