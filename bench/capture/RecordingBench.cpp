// What recording a 1920x1080 screen costs: the engine against FFmpeg's own
// x11grab and libx264 (or libx265) at the same preset and bit rate, on the
// same moving content, at 30 and 60 fps, and the engine on a still screen.
// For each run: CPU seconds per recorded second (from the start to the
// finished file, and for the engine also over the steady part of the
// recording alone), peak memory, and the frames the file lacks against the
// frame rate (over the time recorded, and over the span between its first
// and last frame, which leaves out the start's delay), and the frame
// intervals of that span with no picture at all: FFmpeg's grabber, when it
// woke late, grabs back to back until it has as many pictures as the time
// passed, which fills the count but not the moments it missed. Each run's
// row comes as soon as it has finished; one that failed says why in place of
// its figures, and the runs after it still come. For each engine run it
// then shows where its CPU went while it recorded, stage by stage.
//
//   recording_bench [seconds] [moving30 moving60 still hevc30 ...] [load=N]
//   recording_bench start [repeats]
//
// Ten seconds and every run by default. load=N runs them all while N busy
// processes load the machine (see MachineLoad.h). `start` times instead how
// long the engine and FFmpeg take from the start to the first picture, on
// the machine as it is and then loaded by three busy processes per core
// in three sessions, as three parallel builds (three runs each by default). Needs DISPLAY at 1920x1080 with
// nothing else on it and a PulseAudio server with nothing playing
// (scripts/test-services gives both). Each run is a child process of its
// own, so its peak memory is its own; `taskset -c 0,1 recording_bench`
// gives the two-core figures.
#include "BenchChildren.h"
#include "MachineLoad.h"
#include "RecordingBenchEngineRun.h"
#include "RecordingBenchPattern.h"
#include "RecordingBenchStages.h"
#include "StartTimes.h"
#include "capture/engine/RecordingFileSetup.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr const char* self = "/proc/self/exe";

struct Run {
  Run(std::string name, int fps, bool hevc = false) : name(std::move(name)), fps(fps), hevc(hevc) {}

  std::string name;
  int fps;
  bool hevc;
  bool stillScreen = false;
  double cpuSeconds = 0;
  double recordedSeconds = 0;
  long peakKiB = 0;
  FileFrames file;
  std::optional<EngineReport> engine;  // the engine's own account of itself
  std::optional<std::string> failure;  // why it has no figures

  double cpuPerSecond() const { return cpuSeconds / recordedSeconds; }
};

void printHeader() {
  std::printf("%-28s %8s %8s %9s %9s %8s %8s %9s %14s %16s\n", "run", "cpu/s", "steady/s", "ms/frame", "peak MiB",
              "frames", "expected", "missing", "missing(span)", "empty intervals");
}

// Each run's row as soon as it has finished, a failed one's saying why in
// place of its figures.
void print(const Run& run) {
  if (run.failure) {
    std::printf("%-28s failed: %s\n", run.name.c_str(), run.failure->c_str());
    std::fflush(stdout);
    return;
  }
  const auto expected = static_cast<int>(std::lround(run.fps * run.recordedSeconds));
  const auto expectedInSpan = static_cast<int>(std::lround(run.fps * run.file.span));
  char steady[16] = "-";
  if (run.engine) {
    std::snprintf(steady, sizeof steady, "%.3f", run.engine->windowCpuSeconds() / run.engine->windowSeconds);
  }
  // CPU per picture in the file: what compares when a loaded machine made
  // one pipeline lose more pictures than the other.
  const double perFrame = run.file.frames > 0 ? run.cpuSeconds * 1000 / run.file.frames : 0;
  std::printf("%-28s %8.3f %8s %9.1f %9.1f %8d %8d %9d %14d %16d\n", run.name.c_str(), run.cpuPerSecond(), steady,
              perFrame, static_cast<double>(run.peakKiB) / 1024, run.file.frames, expected,
              expected - run.file.frames, expectedInSpan - run.file.frames,
              expectedInSpan - run.file.intervalsShown);
  std::fflush(stdout);
}

// The cores this process may run on: what FFmpeg's x265 must be told, as
// the engine tells its own.
int usableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  return sched_getaffinity(0, sizeof cores, &cores) == 0 ? std::max(1, CPU_COUNT(&cores)) : 1;
}

// The last line a failed child wrote to its stderr, else how it ended.
std::string failureOf(const Finished& finished) {
  std::string errors = finished.errors;
  while (!errors.empty() && errors.back() == '\n') errors.pop_back();
  const std::string last = errors.substr(errors.find_last_of('\n') + 1);
  return last.empty() ? finished.ending : last + " (" + finished.ending + ")";
}

void engineRun(Run& run, double seconds, const QTemporaryDir& folder) {
  // The writer never replaces a file.
  const std::string path = folder.filePath(QStringLiteral("engine.mp4")).toStdString();
  std::remove(path.c_str());
  const Child child =
      spawn({self, "--engine", std::to_string(run.fps), std::to_string(seconds), path, run.hevc ? "hevc" : "h264",
             run.stillScreen ? "still" : "moving"},
            folder.filePath(QStringLiteral("engine.out")).toStdString());
  const Finished finished = waitFor(child);
  EngineReport report;
  const bool reported = parseEngineReport(finished.output, report);
  if (!finished.succeeded || !reported) {
    // The engine's child says what went wrong on its stdout, unless it
    // never got to.
    run.failure = !report.failure.empty() ? report.failure
                  : finished.succeeded    ? std::string("its report lacks the figures")
                                          : finished.ending;
    return;
  }
  run.cpuSeconds = report.cpuSeconds;
  run.recordedSeconds = report.recordedSeconds;
  run.engine = report;
  run.peakKiB = finished.peakKiB;
  run.file = framesIn(path, run.fps);
}

void ffmpegRun(Run& run, double seconds, const QTemporaryDir& folder) {
  const std::string path = folder.filePath(QStringLiteral("ffmpeg.mp4")).toStdString();
  const char* display = std::getenv("DISPLAY");
  const auto bitRate = RecordingFileSetup::averageBitRate(1920, 1080);
  // The presets the engine uses for each codec.
  const std::vector<std::string> codec =
      run.hevc ? std::vector<std::string>{"-c:v", "libx265", "-preset", "ultrafast", "-x265-params",
                                          "pools=" + std::to_string(usableCores()) + ":log-level=error"}
               : std::vector<std::string>{"-c:v", "libx264", "-preset", "veryfast"};
  std::vector<std::string> arguments{"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "x11grab",
                                     "-framerate", std::to_string(run.fps), "-video_size", "1920x1080", "-i",
                                     display ? display : ":0",
                                     // Every grabbed picture as it came, none duplicated
                                     // to fill a constant rate: its frames count as the
                                     // engine's do.
                                     "-fps_mode", "passthrough"};
  arguments.insert(arguments.end(), codec.begin(), codec.end());
  arguments.insert(arguments.end(), {"-b:v", std::to_string(bitRate), "-t", std::to_string(seconds), path});
  // At -loglevel error, what FFmpeg writes to stderr is its errors.
  const Child child = spawn(arguments, folder.filePath(QStringLiteral("ffmpeg.out")).toStdString(),
                            folder.filePath(QStringLiteral("ffmpeg.err")).toStdString());
  const Finished finished = waitFor(child);
  if (!finished.succeeded) {
    run.failure = failureOf(finished);
    return;
  }
  run.cpuSeconds = finished.cpuSeconds;
  run.recordedSeconds = seconds;
  run.peakKiB = finished.peakKiB;
  run.file = framesIn(path, run.fps);
}

void printStagesOf(const Run& run) {
  if (run.engine) printStages(run.name, *run.engine, run.fps, run.file.frames / run.recordedSeconds);
}

int compare(double seconds, const std::set<std::string>& chosen) {
  const auto wanted = [&chosen](const char* run) { return chosen.empty() || chosen.count(run) != 0; };
  const QTemporaryDir folder;
  std::vector<std::pair<Run, Run>> moving;
  if (wanted("moving30")) moving.emplace_back(Run{"engine moving 30 fps", 30}, Run{"ffmpeg moving 30 fps", 30});
  if (wanted("moving60")) moving.emplace_back(Run{"engine moving 60 fps", 60}, Run{"ffmpeg moving 60 fps", 60});
  if (wanted("hevc30")) {
    moving.emplace_back(Run{"engine moving 30 fps HEVC", 30, true}, Run{"ffmpeg moving 30 fps HEVC", 30, true});
  }
  printHeader();
  if (!moving.empty()) {
    const Child pattern = spawn({self, "--pattern"}, folder.filePath(QStringLiteral("pattern.out")).toStdString());
    if (!waitUntilReady(pattern)) {
      std::fprintf(stderr, "the moving pattern did not come up (is DISPLAY set?)\n");
      return 1;
    }
    for (auto& [engine, ffmpeg] : moving) {
      engineRun(engine, seconds, folder);
      print(engine);
      ffmpegRun(ffmpeg, seconds, folder);
      print(ffmpeg);
    }
    kill(pattern.pid, SIGTERM);
    waitpid(pattern.pid, nullptr, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  // A still screen sends no new pictures: its frame counts say nothing.
  Run still{"engine still 30 fps", 30};
  still.stillScreen = true;
  if (wanted("still")) {
    engineRun(still, seconds, folder);
    print(still);
  }

  std::printf("\n");
  for (const auto& [engine, ffmpeg] : moving) {
    if (!engine.failure && !ffmpeg.failure && engine.file.frames > 0 && ffmpeg.file.frames > 0) {
      std::printf("%s: the engine's CPU per recorded second is %.2f of FFmpeg's, per picture %.2f\n",
                  engine.name.c_str(), engine.cpuPerSecond() / ffmpeg.cpuPerSecond(),
                  (engine.cpuSeconds / engine.file.frames) / (ffmpeg.cpuSeconds / ffmpeg.file.frames));
    }
  }
  for (const auto& [engine, ffmpeg] : moving) printStagesOf(engine);
  printStagesOf(still);
  const bool allRan = !still.failure && std::none_of(moving.begin(), moving.end(), [](const auto& runs) {
    return runs.first.failure || runs.second.failure;
  });
  return allRan ? 0 : 1;
}

// The busy processes come as three builds, as in the slow starts seen.
constexpr int loadBuilds = 3;

// Gives busy processes a moment to get going before anything is measured.
void letLoadSettle() { std::this_thread::sleep_for(std::chrono::seconds(8)); }

int compareStartsQuietAndLoaded(int repeats) {
  const QTemporaryDir folder;
  const std::string path = folder.path().toStdString();
  bool allRan = compareStarts("the machine as it is", repeats, path);
  const int busy = 3 * usableCores();
  {
    // Bounded: about ten seconds per start of each, and the settling.
    const MachineLoad load(busy, loadBuilds, 30.0 + 20.0 * repeats, path);
    letLoadSettle();
    allRan &= compareStarts("loaded by " + std::to_string(busy) + " busy processes (CPU, memory, page cache)",
                            repeats, path);
  }
  return allRan ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--pattern") return runMovingPattern() ? 0 : 1;
  if (mode == "--start-engine" && argc == 4) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    return timeEngineStart(std::atoi(argv[2]), QString::fromLocal8Bit(argv[3]));
  }
  if (mode == "start") return compareStartsQuietAndLoaded(argc > 2 ? std::max(1, std::atoi(argv[2])) : 3);
  if (mode == "--engine" && argc == 7) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    return recordWithEngine(std::atoi(argv[2]), std::atof(argv[3]), QString::fromLocal8Bit(argv[4]),
                            std::string(argv[5]) == "hevc", std::string(argv[6]) == "still");
  }
  double seconds = 10;
  int busy = 0;
  std::set<std::string> chosen;
  for (int i = 1; i < argc; ++i) {
    if (const std::string argument = argv[i]; argument.rfind("load=", 0) == 0) {
      busy = std::atoi(argument.c_str() + 5);
    } else if (const double given = std::atof(argv[i]); given > 0) {
      seconds = given;
    } else {
      chosen.insert(argv[i]);
    }
  }
  if (busy <= 0) return compare(seconds, chosen);
  const QTemporaryDir loadFolder;
  // Bounded: every run twice over, and the settling.
  const MachineLoad load(busy, loadBuilds, 60.0 + 10.0 * seconds, loadFolder.path().toStdString());
  letLoadSettle();
  std::printf("Loaded by %d busy processes (CPU, memory, page cache); load average %.1f\n", busy, loadAverage());
  const int result = compare(seconds, chosen);
  std::printf("load average at the end %.1f\n", loadAverage());
  return result;
}
