#include "RecordingBenchEngineRun.h"

#include "X264ThreadNames.h"
#include "EngineHarness.h"
#include "LossTrace.h"
#include "RecordingBenchRuns.h"
#include "RecordingBenchThreads.h"
#include "StillRestartWatch.h"
#include "TrackMadeAhead.h"

#include <QEventLoop>
#include <QElapsedTimer>
#include <QTimer>
#include <QtGlobal>

#include <libyuv/convert_from_argb.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int width = 1920;
constexpr int height = 1080;

// Past the start.
constexpr double warmUpSeconds = 2.5;
// The threads of the streams a still picture's restart closes and opens
// change within some 0.2 s of each other on a quiet machine.
constexpr double restartQuietSeconds = 1.0;
// It comes some 3 s after the start: one not over 20 s past the warm-up
// never comes.
constexpr double restartLimitSeconds = 20.0;
constexpr double restartLookSeconds = 0.05;

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double threadCpuNow() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// Runs the event loop as the program does, asleep until something comes.
void runEventLoopFor(double seconds) {
  if (seconds <= 0) return;
  QEventLoop loop;
  // A coarse timer may end the wait 5 % early or late.
  QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

// The same libyuv call the video encoder makes for every picture, on a
// picture with detail in it, timed on this thread's own clock.
double conversionMilliseconds() {
  std::vector<uint8_t> picture(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
  std::vector<uint8_t> y(static_cast<size_t>(width) * height);
  std::vector<uint8_t> u(y.size() / 4);
  std::vector<uint8_t> v(y.size() / 4);
  constexpr int rounds = 30;
  const double before = threadCpuNow();
  for (int i = 0; i < rounds; ++i) {
    libyuv::ARGBToI420(picture.data(), width * 4, y.data(), width, u.data(), width / 2, v.data(), width / 2, width,
                       height);
  }
  return (threadCpuNow() - before) * 1000 / rounds;
}

// The engine's last warning, from whichever thread: it names what went
// wrong when a recording does not finish.
std::mutex warningLock;
QString lastWarning;
QtMessageHandler earlierHandler = nullptr;

void keepLastWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtDebugMsg && type != QtInfoMsg) {
    const std::lock_guard lock(warningLock);
    lastWarning = message;
  }
  earlierHandler(type, context, message);
}

int failed(const std::string& reason) {
  std::printf("failed %s\n", reason.c_str());
  return 1;
}

std::string endedNames(const std::map<std::string, int>& names) {
  std::string text;
  for (const auto& [name, count] : names) text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + name;
  return text;
}

// What the engine's threads did ahead of the start call: all but the main
// thread, which is the bench's own, waiting for the track to be made.
void reportAhead(const WindowUse& ahead) {
  double engine = ahead.ended.seconds;
  for (const auto& [name, use] : ahead.threads) {
    if (name == mainThreadName) continue;
    engine += use.seconds;
    std::printf("ahead-thread %.4f %s\n", use.seconds, name.c_str());
  }
  std::printf("ahead-thread %.4f %s\n", ahead.ended.seconds, "(threads that ended)");
  std::printf("ahead %.3f\n", engine);
}

// Looks at the threads until a still picture's stream restart is over
// (see StillRestartWatch), with the event loop running; false when that
// did not happen in time. The first repeat comes two seconds after the
// encoder let the first picture out (the writer gives it the picture again
// until then, some 0.6 to 0.8 s at 30 fps), and the restart first drains
// the frames the first stream held, 0.2 to 0.3 s more: it is over some 2.9
// to 3.3 s after the start, later than a fixed warm-up short of that.
bool awaitStillRestart(const ThreadSnapshot& atStart) {
  StillRestartWatch watch(atStart, restartQuietSeconds);
  QElapsedTimer waited;
  waited.start();
  const auto now = [&waited] { return static_cast<double>(waited.nsecsElapsed()) / 1e9; };
  while (!watch.settledAt(snapshotOfThisProcess(), now())) {
    if (now() > restartLimitSeconds) return false;
    runEventLoopFor(restartLookSeconds);
  }
  return true;
}


}  // namespace

int recordWithEngine(int fps, double seconds, const QString& path, bool hevc, bool stillScreen) {
  earlierHandler = qInstallMessageHandler(keepLastWarning);
  LossTrace trace(fps);
  XcbScreenCaptureService realScreens;
  FfmpegMediaFileWriterFactory realWriters;
  TracedScreenCapture screens(realScreens, trace);
  TracedWriterFactory writers(realWriters, trace);
  EngineHarness harness({}, nullptr, {&screens, &writers, {}});
  RecordingSessionRequest request;
  request.mode = CaptureTargetMode::fullScreen;
  request.fps = fps;
  request.useHEVC = hevc;
  // As the program does once its workspace opens, long before a recording.
  ThreadSnapshot beforeAhead = snapshotOfThisProcess();
  harness.engine().expectRecording(request);
  if (!harness.startIdleMonitor()) return failed("the system sound never came");
  if (!awaitTrackMadeAhead()) return failed("the recording's track was not made ahead in time");
  request.outputPath = path;
  ThreadSnapshot atStartCall = snapshotOfThisProcess();
  const double cpuBefore = cpuSeconds();
  const double startedAt = MediaTime::hostTimeNow().seconds();
  if (const auto error = harness.start(request)) {
    return failed("the recording did not start: " + error->message.toStdString());
  }
  QElapsedTimer clock;
  clock.start();
  const ThreadSnapshot atStart = snapshotOfThisProcess();
  const double warmUp = std::min(warmUpSeconds, seconds / 4);
  runEventLoopFor(warmUp);
  if (stillScreen && !awaitStillRestart(atStart)) {
    harness.stop();
    return failed("the encoder's stream, which a still picture's first repeat restarts, did not settle");
  }
  ThreadSnapshot windowStart = snapshotOfThisProcess();
  QElapsedTimer window;
  window.start();
  runEventLoopFor(seconds - warmUp);
  ThreadSnapshot windowEnd = snapshotOfThisProcess();
  const double windowSeconds = static_cast<double>(window.nsecsElapsed()) / 1e9;
  const double recorded = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  if (!harness.stop()) {
    const std::lock_guard lock(warningLock);
    return failed("the recording did not finish" +
                  (lastWarning.isEmpty() ? std::string() : " (" + lastWarning.toStdString() + ")"));
  }
  std::printf("cpu %.3f recorded %.3f\n", cpuSeconds() - cpuBefore, recorded);
  std::printf("window %.3f\n", windowSeconds);
  if (!hevc) {
    const X264Threads x264 = x264ThreadsFor(trackOf({{}, fps, hevc, stillScreen}), usableCores());
    for (ThreadSnapshot* snapshot : {&beforeAhead, &atStartCall, &windowStart, &windowEnd}) {
      nameX264Threads(*snapshot, x264);
    }
  }
  reportAhead(useBetween(beforeAhead, atStartCall));
  const WindowUse used = useBetween(windowStart, windowEnd);
  for (const auto& [name, use] : used.threads) std::printf("thread %.4f %ld %s\n", use.seconds, use.wakeups, name.c_str());
  std::printf("ended %.4f %ld %s\n", used.ended.seconds, used.ended.wakeups, endedNames(used.endedNames).c_str());
  std::printf("reading %.4f\n", used.readingSeconds);
  std::printf("dropped %d\n", harness.engine().droppedFramesOfLastSession());
  for (const LossTrace::Loss& loss : trace.losses()) std::printf("lost %.3f %s\n", loss.seconds - startedAt, nameOf(loss.cause));
  std::printf("convert %.3f\n", conversionMilliseconds());
  return 0;
}
