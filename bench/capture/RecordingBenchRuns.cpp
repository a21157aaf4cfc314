#include "RecordingBenchRuns.h"

#include "BenchChildren.h"
#include "FfmpegEncoderArguments.h"
#include "RecordedFiles.h"
#include "capture/engine/RecordingFileSetup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* self = "/proc/self/exe";

// The last line a failed child wrote to its stderr, else how it ended.
std::string failureOf(const Finished& finished) {
  std::string errors = finished.errors;
  while (!errors.empty() && errors.back() == '\n') errors.pop_back();
  const std::string last = errors.substr(errors.find_last_of('\n') + 1);
  return last.empty() ? finished.ending : last + " (" + finished.ending + ")";
}

}  // namespace

VideoTrackSettings trackOf(const RecordingKind& kind) {
  return RecordingFileSetup::videoSettings({{}, VideoFileFormat::mp4, kind.hevc, kind.fps, 1920, 1080, false});
}

std::string encoderGivenToBoth(const RecordingKind& kind) { return joined(ffmpegEncoderArguments(trackOf(kind))); }

std::string encoderThreadsOfEach(const RecordingKind& kind) { return threadsOfEach(trackOf(kind)); }

RunOutcome runEngine(const RecordingKind& kind, double seconds, const std::string& folder) {
  RunOutcome run;
  // The writer never replaces a file.
  const std::string path = folder + "/engine.mp4";
  std::remove(path.c_str());
  const Child child = spawn({self, "--engine", std::to_string(kind.fps), std::to_string(seconds), path,
                             kind.hevc ? "hevc" : "h264", kind.stillScreen ? "still" : "moving"},
                            folder + "/engine.out");
  const Finished finished = waitFor(child);
  EngineReport report;
  const bool reported = parseEngineReport(finished.output, report);
  if (!finished.succeeded || !reported) {
    // The engine's child says what went wrong on its stdout, unless it
    // never got to.
    run.failure = !report.failure.empty() ? report.failure
                  : finished.succeeded    ? std::string("its report lacks the figures")
                                          : finished.ending;
    return run;
  }
  run.cpuSeconds = report.cpuSeconds;
  run.aheadCpuSeconds = report.aheadCpuSeconds;
  run.recordedSeconds = report.recordedSeconds;
  run.engine = report;
  run.peakKiB = finished.peakKiB;
  run.file = framesIn(path, kind.fps);
  run.streams = streamKindsIn(path, Streams::video);
  return run;
}

RunOutcome runFfmpeg(const RecordingKind& kind, double seconds, const std::string& folder) {
  RunOutcome run;
  const std::string path = folder + "/ffmpeg.mp4";
  const char* display = std::getenv("DISPLAY");
  std::vector<std::string> arguments{"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "x11grab",
                                     "-framerate", std::to_string(kind.fps), "-video_size", "1920x1080", "-i",
                                     display ? display : ":0",
                                     // Every grabbed picture as it came, none duplicated
                                     // to fill a constant rate: its frames count as the
                                     // engine's do.
                                     "-fps_mode", "passthrough",
                                     // 4:2:0, as the engine encodes and players expect:
                                     // left to itself FFmpeg keeps x11grab's full chroma
                                     // and encodes twice the samples.
                                     "-pix_fmt", "yuv420p"};
  // The stream the engine's encoder makes: the same library, options, key
  // frames and rate control.
  const std::vector<std::string> encoder = ffmpegEncoderArguments(trackOf(kind));
  arguments.insert(arguments.end(), encoder.begin(), encoder.end());
  arguments.insert(arguments.end(), {"-t", std::to_string(seconds), path});
  // At -loglevel error, what FFmpeg writes to stderr is its errors.
  const Child child = spawn(arguments, folder + "/ffmpeg.out", folder + "/ffmpeg.err");
  const Finished finished = waitFor(child);
  if (!finished.succeeded) {
    run.failure = failureOf(finished);
    return run;
  }
  run.cpuSeconds = finished.cpuSeconds;
  run.recordedSeconds = seconds;
  run.peakKiB = finished.peakKiB;
  run.file = framesIn(path, kind.fps);
  run.streams = streamKindsIn(path, Streams::video);
  return run;
}

void failUnlessAlike(const RunOutcome& engine, RunOutcome& ffmpeg) {
  if (engine.failure || ffmpeg.failure || engine.streams == ffmpeg.streams) return;
  ffmpeg.failure = "its pictures are " + ffmpeg.streams + ", the engine's " + engine.streams + ": not compared";
}
