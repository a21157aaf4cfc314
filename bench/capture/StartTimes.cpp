#include "StartTimes.h"

#include "BenchChildren.h"
#include "EngineHarness.h"
#include "EventLoopWait.h"
#include "MachineLoad.h"
#include "RecordedFiles.h"
#include "TimedStart.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <vector>

namespace {

constexpr const char* self = "/proc/self/exe";
constexpr std::chrono::seconds firstPictureLimit{20};
constexpr int fps = 30;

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
  const int read = std::fscanf(file, "%lf %lf %lf %d/%d", &one, &five, &fifteen, &running, &total);
  std::fclose(file);
  return read == 5 ? running : -1;
}

void printLoad() { std::printf("    (load average %.1f, %d runnable now)\n", loadAverage(), runnableNow()); }

bool engineStart(const std::string& folder) {
  const std::string path = folder + "/start-engine.mp4";
  std::remove(path.c_str());
  const Child child = spawn({self, "--start-engine", std::to_string(fps), path}, folder + "/start-engine.out");
  const Finished finished = waitFor(child);
  if (!finished.succeeded) {
    std::fprintf(stderr, "the engine's start run failed\n");
    return false;
  }
  std::printf("  engine:\n");
  std::istringstream lines(finished.output);
  std::string word;
  double ms = 0;
  std::string name;
  while (lines >> word) {
    if (word != "stage" || !(lines >> ms) || !std::getline(lines, name)) continue;
    std::printf("    %8.0f ms %s\n", ms, name.c_str());
  }
  printLoad();
  return true;
}

// From the process's start to its first grabbed picture: FFmpeg stamps each
// grab with the wall clock and keeps those times in the file.
bool ffmpegStart(const std::string& folder) {
  const std::string path = folder + "/start-ffmpeg.mkv";
  const char* display = std::getenv("DISPLAY");
  const std::vector<std::string> arguments{
      "ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-use_wallclock_as_timestamps", "1", "-f", "x11grab",
      "-framerate", std::to_string(fps), "-video_size", "1920x1080", "-i", display ? display : ":0",
      "-pix_fmt", "yuv420p", "-c:v", "libx264", "-preset", "veryfast", "-copyts", "-fps_mode", "passthrough", "-frames:v",
      std::to_string(2 * fps), path};
  const double spawned = wallSecondsNow();
  const Finished finished = waitFor(spawn(arguments, folder + "/start-ffmpeg.out"));
  const std::optional<double> first = finished.succeeded ? firstPictureSeconds(path) : std::nullopt;
  if (!first) {
    std::fprintf(stderr, "FFmpeg's start run failed\n");
    return false;
  }
  std::printf("  ffmpeg:\n    %8.0f ms first picture grabbed (from starting the program)\n",
              (*first - spawned) * 1000);
  printLoad();
  return true;
}

}  // namespace

int timeEngineStart(int framesPerSecond, const QString& path) {
  StartTimeline timeline;
  XcbScreenCaptureService realScreens;
  FfmpegMediaFileWriterFactory realWriters;
  TimedScreenCapture screens(realScreens, timeline);
  TimedWriterFactory writers(realWriters, timeline);
  EngineHarness harness({}, nullptr, {&screens, &writers});
  if (!harness.startIdleMonitor()) {
    std::fprintf(stderr, "the system sound never came\n");
    return 1;
  }
  // At rest, as the program is between the idle monitor and the key.
  spinFor(std::chrono::seconds(3));
  RecordingSessionRequest request;
  request.mode = CaptureTargetMode::fullScreen;
  request.fps = framesPerSecond;
  request.outputPath = path;
  timeline.begin();
  if (const auto error = harness.start(request)) {
    std::fprintf(stderr, "the recording did not start: %s\n", qPrintable(error->message));
    return 1;
  }
  timeline.mark("start reported on the main thread");
  const bool pictured =
      spinUntil([&] { return timeline.reached(StartStage::firstPictureWritten); }, firstPictureLimit);
  spinFor(std::chrono::milliseconds(500));
  harness.stop();
  for (const auto& [stage, ms] : timeline.stages()) std::printf("stage %.1f %s\n", ms, stage.c_str());
  return pictured ? 0 : 1;
}

bool compareStarts(const std::string& condition, int repeats, const std::string& folder) {
  std::printf("Start to first picture, %s:\n", condition.c_str());
  bool allRan = true;
  for (int i = 0; i < repeats; ++i) {
    allRan &= engineStart(folder);
    allRan &= ffmpegStart(folder);
  }
  std::fflush(stdout);
  return allRan;
}
