// What going live while recording costs: the engine records a moving
// 1920x1080 screen into an MP4 file and broadcasts it at 4500 kb/s to the
// nginx ingest, to one destination and to two, beside FFmpeg doing the same
// job in one process (x11grab and the sound server's monitor, one libx264
// encode into the file and one, without B-frames, into the server, each
// making the stream the engine's encoder makes, with its own thread counts),
// at the same frame rate. FFmpeg converts each picture to 4:2:0 once for
// both encodes; the engine's file writer and live encoder each convert
// their own, twice the conversions (about a millisecond a picture with
// libyuv at 1080p), which favours FFmpeg. The
// engine has its file's track made ahead first, as the program does while
// it waits for the user (TrackMadeAhead.h), and its CPU counts that, as
// FFmpeg's counts its whole process. In each round the engine and FFmpeg take turns at
// going first. Both files and both server recordings are read back, and an
// FFmpeg run whose streams differ from the engine's is not compared. For
// each run: CPU seconds per recorded second, and the changed pictures the
// file and each server recording lost, counted as recording_bench counts
// them (the frame intervals between the first picture and the last that
// hold none); for the engine also the pictures its live encoder had to
// drop. It ends with the medians over the rounds, with one destination, of
// the pictures lost.
//
//   live_recording_bench [seconds] [rounds] [fps]   (20 s, 1 round, 30 fps
//                                                     by default)
//
// Needs DISPLAY at 1920x1080 with nothing else on it, a PulseAudio server and
// the nginx ingest of scripts/test-services:
//   d=$(mktemp -d /tmp/bt.XXXXXX); scripts/test-services start $d; . $d/env
//   build/bench/live_recording_bench; scripts/test-services stop $d
#include "BenchChildren.h"
#include "FfmpegEncoderArguments.h"
#include "RecordedFiles.h"
#include "EngineHarness.h"
#include "RecordingBenchPattern.h"
#include "TrackMadeAhead.h"
#include "capture/engine/RecordingFileSetup.h"
#include "live/LiveBroadcastCoordinator.h"
#include "platform/media/ffmpeg/FfmpegStreamEncoders.h"
#include "platform/net/posix/SocketConnector.h"

#include <QDir>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* self = "/proc/self/exe";
constexpr int liveKbps = 4500;

double ownCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::string ingest(const char* application) {
  const char* port = std::getenv("BRIVORA_RTMP_PORT");
  return std::string("rtmp://127.0.0.1:") + (port ? port : "1935") + "/" + application;
}

// The newest recording the server made of a key.
std::string serverRecordingOf(const std::string& key) {
  const QDir folder(QString::fromLocal8Bit(qgetenv("BRIVORA_RTMP_RECORD_DIR")));
  const QStringList files =
      folder.entryList({QString::fromStdString(key) + QStringLiteral("-*.flv")}, QDir::Files, QDir::Time);
  return files.isEmpty() ? std::string() : folder.filePath(files.first()).toStdString();
}

// The child that records and goes live with the engine; prints
// "cpu <s> recorded <s> dropped <pictures>", its CPU from before its track
// was made ahead.
int runEngine(int fps, double seconds, const QString& path, const std::vector<std::string>& keys) {
  FfmpegStreamEncoderFactory encoders;
  auto coordinator = std::make_unique<LiveBroadcastCoordinator>(
      LiveBroadcastCoordinator::Services{encoders, std::make_shared<SocketConnector>()});
  const LiveBroadcastCoordinator& live = *coordinator;
  EngineHarness harness({}, std::move(coordinator));
  RecordingSessionRequest request;
  request.mode = CaptureTargetMode::fullScreen;
  request.fps = fps;
  const double cpuBefore = ownCpuSeconds();
  harness.engine().expectRecording(request);
  if (!harness.startIdleMonitor()) {
    std::fprintf(stderr, "the system sound never came\n");
    return 1;
  }
  if (!awaitTrackMadeAhead()) {
    std::fprintf(stderr, "the recording's track was not made ahead in time\n");
    return 1;
  }
  LiveStreamConfig config;
  config.destinations[0].platform = StreamingPlatform::custom;
  config.destinations[0].serverURL = QString::fromStdString(ingest("live"));
  config.destinations[0].streamKey = QString::fromStdString(keys.front());
  config.enableDualStream = keys.size() > 1;
  config.destinations[1].platform = StreamingPlatform::custom;
  config.destinations[1].serverURL = QString::fromStdString(ingest("live2"));
  config.destinations[1].streamKey = keys.size() > 1 ? QString::fromStdString(keys[1]) : QString();
  config.videoBitrateKbps = liveKbps;
  request.outputPath = path;
  request.liveStreamConfig = config;

  if (const auto error = harness.start(request)) {
    std::fprintf(stderr, "the recording did not start: %s\n", qPrintable(error->message));
    return 1;
  }
  QElapsedTimer clock;
  clock.start();
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
  const double recorded = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  const int dropped = live.droppedFrames();
  if (!harness.stop()) {
    std::fprintf(stderr, "the recording did not finish\n");
    return 1;
  }
  std::printf("cpu %.3f recorded %.3f dropped %d\n", ownCpuSeconds() - cpuBefore, recorded, dropped);
  return 0;
}

struct Run {
  std::string name;
  std::vector<std::string> keys;  // one per destination
  double cpuSeconds = 0;
  double recordedSeconds = 0;
  int liveDropped = -1;  // the engine's count; FFmpeg has none
  FileFrames file;
  std::vector<FileFrames> server;
  std::string streams;  // the kinds of streams of the file and the first server recording
  std::string failure;  // why it has no figures

  double cpuPerSecond() const { return cpuSeconds / recordedSeconds; }
};

// The streams the engine's encoders make for the file and for the
// broadcast, as FFmpeg's arguments: the broadcast's is its live encoder's,
// without B-frames or look-ahead.
VideoTrackSettings fileTrack(int fps) {
  return RecordingFileSetup::videoSettings({{}, VideoFileFormat::mp4, false, fps, 1920, 1080, false});
}
std::vector<std::string> fileEncoderArguments(int fps) { return ffmpegEncoderArguments(fileTrack(fps)); }
std::vector<std::string> liveEncoderArguments(int fps) {
  VideoTrackSettings live = LiveBroadcastCoordinator::videoSettings(1920, 1080, fps, liveKbps);
  live.lowLatency = true;
  return ffmpegEncoderArguments(live);
}

std::string uniqueKey(const std::string& name, int round) {
  return "bench-" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(round);
}

bool engineRun(Run& run, int fps, double seconds, const QTemporaryDir& folder) {
  const std::string path = folder.filePath(QString::fromStdString(run.name + ".mp4")).toStdString();
  std::remove(path.c_str());  // the writer never replaces a file
  std::vector<std::string> arguments{self, "--engine", std::to_string(fps), std::to_string(seconds), path};
  arguments.insert(arguments.end(), run.keys.begin(), run.keys.end());
  const Finished finished = waitFor(spawn(arguments, folder.filePath(QStringLiteral("engine.out")).toStdString()));
  if (!finished.succeeded ||
      std::sscanf(finished.output.c_str(), "cpu %lf recorded %lf dropped %d", &run.cpuSeconds, &run.recordedSeconds,
                  &run.liveDropped) != 3) {
    run.failure = finished.succeeded ? "its report lacks the figures" : finished.ending;
    return false;
  }
  run.file = framesIn(path, fps);
  run.streams = streamKindsIn(path);
  return true;
}

bool ffmpegRun(Run& run, int fps, double seconds, const QTemporaryDir& folder) {
  const std::string path = folder.filePath(QStringLiteral("ffmpeg.mp4")).toStdString();
  const char* display = std::getenv("DISPLAY");
  const std::string duration = std::to_string(seconds);
  std::vector<std::string> arguments{
      "ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
      "-thread_queue_size", "64", "-f", "x11grab", "-framerate", std::to_string(fps), "-video_size", "1920x1080",
      "-i", display ? display : ":0",
      "-thread_queue_size", "1024", "-f", "pulse", "-i", "@DEFAULT_MONITOR@",
      // Each picture converted to 4:2:0 once, for both encodes.
      "-filter_complex", "[0:v]format=yuv420p,split=2[file][live]",
      // The file. Every grabbed picture as it came, as the engine's.
      "-map", "[file]", "-map", "1:a", "-fps_mode", "passthrough"};
  const std::vector<std::string> fileEncoder = fileEncoderArguments(fps);
  arguments.insert(arguments.end(), fileEncoder.begin(), fileEncoder.end());
  arguments.insert(arguments.end(), {"-c:a", "aac", "-b:a", "192k", "-ar", "48000", "-t", duration, path,
                                     // The broadcast.
                                     "-map", "[live]", "-map", "1:a", "-fps_mode", "passthrough"});
  const std::vector<std::string> liveEncoder = liveEncoderArguments(fps);
  arguments.insert(arguments.end(), liveEncoder.begin(), liveEncoder.end());
  arguments.insert(arguments.end(), {"-c:a", "aac", "-b:a", "160k", "-ar", "48000", "-t", duration, "-f", "flv",
                                     ingest("live") + "/" + run.keys.front()});
  const Finished finished = waitFor(spawn(arguments, folder.filePath(QStringLiteral("ffmpeg.out")).toStdString()));
  if (!finished.succeeded) {
    run.failure = finished.ending;
    return false;
  }
  run.cpuSeconds = finished.cpuSeconds;
  run.recordedSeconds = seconds;
  run.file = framesIn(path, fps);
  run.streams = streamKindsIn(path);
  return true;
}

void countServerPictures(Run& run, int fps) {
  // The server closes a recording a moment after its publisher left.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  for (const std::string& key : run.keys) run.server.push_back(framesIn(serverRecordingOf(key), fps));
  run.streams += "; live " + streamKindsIn(serverRecordingOf(run.keys.front()));
}

// FFmpeg's run fails, saying why, when its file or its broadcast holds other
// kinds of streams than the engine's: their figures would not compare.
void failUnlessAlike(const Run& engine, Run& ffmpeg) {
  if (!engine.failure.empty() || !ffmpeg.failure.empty() || engine.streams == ffmpeg.streams) return;
  ffmpeg.failure = "it writes " + ffmpeg.streams + ", the engine " + engine.streams + ": not compared";
}

void printHeader() {
  std::printf("%-24s %8s %8s %9s %10s %12s %12s %12s\n", "run", "cpu/s", "expected", "file", "file lost", "server",
              "server lost", "live drops");
}

void print(const Run& run, int fps) {
  if (!run.failure.empty()) {
    std::printf("%-24s failed: %s\n", run.name.c_str(), run.failure.c_str());
    std::fflush(stdout);
    return;
  }
  const auto expected = static_cast<int>(std::lround(fps * run.recordedSeconds));
  std::string server;
  std::string lost;
  for (const FileFrames& recording : run.server) {
    if (!server.empty()) server += "+";
    if (!lost.empty()) lost += "+";
    server += std::to_string(recording.frames);
    lost += std::to_string(recording.lost);
  }
  const std::string drops = run.liveDropped >= 0 ? std::to_string(run.liveDropped) : "-";
  std::printf("%-24s %8.3f %8d %9d %10d %12s %12s %12s\n", run.name.c_str(), run.cpuPerSecond(), expected,
              run.file.frames, run.file.lost, server.c_str(), lost.c_str(), drops.c_str());
  std::fflush(stdout);
}

// The median over the rounds of a count of the first destination's.
double medianOf(const std::vector<Run>& runs, int (*count)(const Run&)) {
  std::vector<double> values;
  for (const Run& run : runs) {
    if (run.failure.empty() && !run.server.empty()) values.push_back(count(run));
  }
  return spreadOf(values).median;
}

int compare(double seconds, int rounds, int fps) {
  if (!std::getenv("BRIVORA_RTMP_PORT") || !std::getenv("BRIVORA_RTMP_RECORD_DIR")) {
    std::fprintf(stderr, "no nginx ingest: start scripts/test-services and source its env\n");
    return 1;
  }
  const QTemporaryDir folder;
  const Child pattern = spawn({self, "--pattern"}, folder.filePath(QStringLiteral("pattern.out")).toStdString());
  if (!waitUntilReady(pattern)) {
    std::fprintf(stderr, "the moving pattern did not come up (is DISPLAY set?)\n");
    return 1;
  }
  // A new reader of an idle output's sound gets nothing for a second or two,
  // and FFmpeg's main loop waits for it: recording a file from the screen
  // and this sound at 30 fps, it lost the first 1.4 s of pictures and 54 of
  // 300 in all, and 3 with a reader kept. The engine's own reader runs
  // before it starts, as the program keeps one; a reader kept here serves
  // FFmpeg the same way.
  const Child soundReader = spawn({"parec", "--latency-msec=10", "-d", "@DEFAULT_MONITOR@"}, "/dev/null");
  if (soundReader.pid <= 0) {
    kill(pattern.pid, SIGTERM);
    std::fprintf(stderr, "parec did not start (is pulseaudio-utils installed?)\n");
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::seconds(3));
  std::printf("%d s per run at %d fps; file, server: pictures recorded (per destination); lost: changed pictures "
              "missing between the first and the last\n",
              static_cast<int>(seconds), fps);
  std::printf("both encode the file with: %s\nand the broadcast with: %s\n", joined(fileEncoderArguments(fps)).c_str(),
              joined(liveEncoderArguments(fps)).c_str());
  std::printf("differs on purpose: threads, each its own (the file: %s); FFmpeg converts each picture once for both "
              "encodes, the engine once for each\n",
              threadsOfEach(fileTrack(fps)).c_str());
  printHeader();
  bool allRan = true;
  std::vector<Run> one, two, ffmpeg;
  for (int round = 0; round < rounds; ++round) {
    Run single{"engine, 1 destination", {uniqueKey("one", round)}};
    Run dual{"engine, 2 destinations", {uniqueKey("dual-a", round), uniqueKey("dual-b", round)}};
    Run tool{"ffmpeg, 1 destination", {uniqueKey("ffmpeg", round)}};
    // The engine and FFmpeg take turns at going first.
    const std::vector<Run*> order =
        round % 2 == 0 ? std::vector<Run*>{&single, &dual, &tool} : std::vector<Run*>{&tool, &single, &dual};
    for (Run* run : order) {
      if (run == &tool ? ffmpegRun(*run, fps, seconds, folder) : engineRun(*run, fps, seconds, folder)) {
        countServerPictures(*run, fps);
      }
    }
    failUnlessAlike(single, tool);
    for (Run* run : order) {
      print(*run, fps);
      allRan &= run->failure.empty();
    }
    one.push_back(single);
    two.push_back(dual);
    ffmpeg.push_back(tool);
  }
  for (const Child& child : {pattern, soundReader}) {
    kill(child.pid, SIGTERM);
    waitpid(child.pid, nullptr, 0);
  }

  const auto mean = [](const std::vector<Run>& runs) {
    double sum = 0;
    for (const Run& run : runs) sum += run.cpuPerSecond();
    return sum / static_cast<double>(runs.size());
  };
  if (allRan) {
    std::printf("\nthe engine's CPU per recorded second is %.2f of FFmpeg's with one destination; two destinations "
                "cost %.2f of one\n",
                mean(one) / mean(ffmpeg), mean(two) / mean(one));
  }
  const auto fileLost = [](const Run& run) { return run.file.lost; };
  const auto serverLost = [](const Run& run) { return run.server.front().lost; };
  std::printf("lost at %d fps: engine file %g, server %g; ffmpeg file %g, server %g\n", fps, medianOf(one, fileLost),
              medianOf(one, serverLost), medianOf(ffmpeg, fileLost), medianOf(ffmpeg, serverLost));
  return allRan ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--pattern") return runMovingPattern() ? 0 : 1;
  if (mode == "--engine" && argc >= 6) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    return runEngine(std::atoi(argv[2]), std::atof(argv[3]), QString::fromLocal8Bit(argv[4]),
                     std::vector<std::string>(argv + 5, argv + argc));
  }
  const double seconds = argc > 1 && std::atof(argv[1]) > 0 ? std::atof(argv[1]) : 20;
  const int rounds = argc > 2 && std::atoi(argv[2]) > 0 ? std::atoi(argv[2]) : 1;
  const int fps = argc > 3 && std::atoi(argv[3]) > 0 ? std::atoi(argv[3]) : 30;
  return compare(seconds, rounds, fps);
}
