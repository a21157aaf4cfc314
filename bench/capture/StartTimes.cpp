/*
 * Measures how long a recording takes from its start call to its first picture, for the engine and
 * for an FFmpeg x11grab process. compareStarts runs in the parent and starts this same program
 * again as a child with --start-engine. In that child, timeEngineStarts records four takes and
 * prints "take" and "stage" lines, which engineStarts parses and prints again. ffmpegStart runs
 * ffmpeg with wall-clock timestamps and the engine's full-screen encoder settings, and subtracts
 * its spawn time from the first picture's stamp. Each run's result is followed by the machine's
 * load.
 */
#include "StartTimes.h"

#include "BenchChildren.h"
#include "EngineHarness.h"
#include "EventLoopWait.h"
#include "FfmpegEncoderArguments.h"
#include "MachineLoad.h"
#include "RecordedFiles.h"
#include "TimedStart.h"
#include "capture/engine/RecordingFileSetup.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <vector>

namespace {

// The engine's runs start the executable that is running now, through Linux's link to it, so
// parent and child are the same program.
constexpr const char* self = "/proc/self/exe";
// How long each take waits for its first written picture before the child gives up with exit code
// 1.
constexpr std::chrono::seconds firstPictureLimit{20};
constexpr int fps = 30;

// Wall-clock seconds, the clock -use_wallclock_as_timestamps stamps FFmpeg's grabs with, so the
// two can be subtracted.
double wallSecondsNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// The runnable tasks right now (the fourth field of /proc/loadavg): the
// one-minute average trails a load that just began.
int runnableNow() {
  FILE* file = std::fopen("/proc/loadavg", "r");
  if (!file) return -1;
  double one = 0, five = 0, fifteen = 0;
  int running = -1, total = 0;
  // The line reads like "0.50 0.40 0.30 3/812 4242", which gives 3 here; an unopened file or fewer
  // than five parsed fields give -1.
  const int read = std::fscanf(file, "%lf %lf %lf %d/%d", &one, &five, &fifteen, &running, &total);
  std::fclose(file);
  return read == 5 ? running : -1;
}

void printLoad() { std::printf("    (load average %.1f, %d runnable now)\n", loadAverage(), runnableNow()); }

bool engineStarts(const std::string& folder) {
  // The child gets the frame rate and the folder as text arguments; its output is saved to
  // start-engine.out and is parsed below.
  const Child child = spawn({self, "--start-engine", std::to_string(fps), folder}, folder + "/start-engine.out");
  const Finished finished = waitFor(child);
  if (!finished.succeeded) {
    std::fprintf(stderr, "the engine's start run failed\n");
    return false;
  }
  std::istringstream lines(finished.output);
  std::string word;
  double ms = 0;
  std::string name;
  // Words are scanned one by one, and words other than "take" and "stage" are skipped. The getline
  // after each keyword keeps the rest of the line, leading space included, so "take area, repeat"
  // prints "engine, area, repeat:". Likewise "stage 412.3 file created" prints as 412 ms.
  while (lines >> word) {
    if (word == "take" && std::getline(lines, name)) {
      std::printf("  engine,%s:\n", name.c_str());
    } else if (word == "stage" && (lines >> ms) && std::getline(lines, name)) {
      std::printf("    %8.0f ms %s\n", ms, name.c_str());
    }
  }
  printLoad();
  return true;
}

// From the process's start to its first grabbed picture: FFmpeg stamps each
// grab with the wall clock and keeps those times in the file.
bool ffmpegStart(const std::string& folder) {
  const std::string path = folder + "/start-ffmpeg.mkv";
  const char* display = std::getenv("DISPLAY");
  // Grabs a 1920x1080 screen at the same rate as the engine, from DISPLAY or ":0" when that is
  // unset.
  std::vector<std::string> arguments{
      "ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-use_wallclock_as_timestamps", "1", "-f", "x11grab",
      "-framerate", std::to_string(fps), "-video_size", "1920x1080", "-i", display ? display : ":0",
      "-pix_fmt", "yuv420p"};
  // The encoder the engine gives a full-screen recording.
  const std::vector<std::string> encoder = ffmpegEncoderArguments(
      RecordingFileSetup::videoSettings({{}, VideoFileFormat::mp4, false, fps, 1920, 1080, false}));
  arguments.insert(arguments.end(), encoder.begin(), encoder.end());
  // -copyts and passthrough keep each grab's wall-clock stamp in the file without dropping or
  // repeating frames; 2 * fps is 60 frames, two seconds at 30.
  arguments.insert(arguments.end(), {"-copyts", "-fps_mode", "passthrough", "-frames:v", std::to_string(2 * fps), path});
  // Taken just before the spawn, so the measured time includes FFmpeg's own start-up.
  const double spawned = wallSecondsNow();
  const Finished finished = waitFor(spawn(arguments, folder + "/start-ffmpeg.out"));
  // The file is only read when ffmpeg succeeded; a failed run and a file without a first picture
  // report the same message.
  const std::optional<double> first = finished.succeeded ? firstPictureSeconds(path) : std::nullopt;
  if (!first) {
    std::fprintf(stderr, "FFmpeg's start run failed\n");
    return false;
  }
  // For example, a first picture stamped 100.45 with a spawn at 100.00 prints 450 ms.
  std::printf("  ffmpeg:\n    %8.0f ms first picture grabbed (from starting the program)\n",
              (*first - spawned) * 1000);
  printLoad();
  return true;
}

}  // namespace

namespace {

// A take of the program's: its target, and the rest before its start.
struct Take {
  const char* name;
  CaptureTargetMode mode;
  std::chrono::milliseconds restBefore;
};

// At rest after a stop, as the program is between two takes, and after the
// user chose another target, before the key.
constexpr std::chrono::seconds restAfterStop{3};
constexpr std::chrono::seconds restAfterChoice{2};

}  // namespace

// The real screen capture and writer factory are wrapped in timed ones that share one timeline,
// and the harness is given the wrappers, so every stage of a start marks that timeline.
int timeEngineStarts(int framesPerSecond, const QString& folder) {
  StartTimeline timeline;
  XcbScreenCaptureService realScreens;
  FfmpegMediaFileWriterFactory realWriters;
  TimedScreenCapture screens(realScreens, timeline);
  TimedWriterFactory writers(realWriters, timeline);
  EngineHarness harness({}, nullptr, {&screens, &writers});
  RecordingSessionRequest request;
  // A 1280x720 area centred in 1920x1080: 320 + 1280 + 320 = 1920 and 180 + 720 + 180 = 1080.
  request.areaRect = QRectF(320, 180, 1280, 720);
  request.fps = framesPerSecond;
  // Told before the idle monitor starts, so the monitor works for this request.
  harness.engine().expectRecording(request);
  if (!harness.startIdleMonitor()) {
    std::fprintf(stderr, "the system sound never came\n");
    return 1;
  }
  const std::vector<Take> takes{{"area, first take", CaptureTargetMode::area, restAfterStop},
                                {"area, repeat", CaptureTargetMode::area, restAfterStop},
                                {"full screen, just chosen", CaptureTargetMode::fullScreen, restAfterChoice},
                                {"full screen, repeat", CaptureTargetMode::fullScreen, restAfterStop}};
  for (size_t i = 0; i < takes.size(); ++i) {
    const Take& take = takes[i];
    // The engine is told again only when the target changes, so the third take is the first after
    // a new request and the fourth repeats it.
    if (take.mode != request.mode) {
      request.mode = take.mode;
      harness.engine().expectRecording(request);
    }
    spinFor(take.restBefore);
    request.outputPath = folder + QStringLiteral("/take-%1.mp4").arg(i);
    // Each take writes take-0.mp4 to take-3.mp4; a file left there by an earlier run is removed
    // first.
    std::remove(qPrintable(*request.outputPath));
    // Clears the previous take's stages, so only marks from here on count.
    timeline.begin();
    if (const auto error = harness.start(request)) {
      std::fprintf(stderr, "%s did not start: %s\n", take.name, qPrintable(error->message));
      return 1;
    }
    timeline.mark("start reported on the main thread");
    // Runs the event loop until the writer accepted a picture or 20 s have passed; a take that
    // timed out is still stopped and printed before the return with 1.
    const bool pictured =
        spinUntil([&] { return timeline.reached(StartStage::firstPictureWritten); }, firstPictureLimit);
    // Records half a second more before the stop.
    spinFor(std::chrono::milliseconds(500));
    harness.stop();
    std::printf("take %s\n", take.name);
    // In the "stage <ms> <name>" form that engineStarts parses in the parent.
    for (const auto& [stage, ms] : timeline.stages()) std::printf("stage %.1f %s\n", ms, stage.c_str());
    if (!pictured) return 1;
  }
  return 0;
}

// Runs the engine and FFmpeg in turn; the &= lets every run happen even after one fails.
bool compareStarts(const std::string& condition, int repeats, const std::string& folder) {
  std::printf("Start to first picture, %s:\n", condition.c_str());
  bool allRan = true;
  for (int i = 0; i < repeats; ++i) {
    allRan &= engineStarts(folder);
    allRan &= ffmpegStart(folder);
  }
  std::fflush(stdout);
  return allRan;
}
