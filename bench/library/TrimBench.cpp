// Trims the middle half of a recording of about 1 GB (1080p30 H.264 at 8
// Mbit/s with AAC, some 17 minutes, made here by ffmpeg in a temporary
// folder and removed after) with the library's trimmer and with
// `ffmpeg -ss start -to end -i recording -c copy`, and prints the wall and
// CPU time of each, the size and length of what each wrote, and the median
// of the trimmer's wall time over ffmpeg's. Both read a file the page cache
// already holds; rounds alternate which one goes first. One untimed run of
// each comes before the rounds: the first half gigabyte written makes the
// kernel free memory for the page cache, a cost that would fall on whichever
// ran first. A plain program, not
// Google Benchmark: a round moves half a gigabyte twice.
//
//   trim_bench [gigabytes=1] [rounds=5]
#include "library/LosslessMediaTrimmer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

using namespace Qt::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  double wallSeconds = 0;
  double cpuSeconds = 0;
  double megabytes = 0;
  double lengthSeconds = 0;
};

double cpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool runFfmpeg(const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(u"ffmpeg"_s, QStringList{u"-v"_s, u"error"_s, u"-nostdin"_s, u"-y"_s} + arguments);
  return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The length a player gives the file.
double playingSeconds(const QString& path) {
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0) return 0;
  avformat_find_stream_info(format, nullptr);
  const double seconds = format->duration > 0 ? double(format->duration) / AV_TIME_BASE : 0;
  avformat_close_input(&format);
  return seconds;
}

void measureOutput(Run& run, const QString& path) {
  run.megabytes = QFileInfo(path).size() / 1e6;
  run.lengthSeconds = playingSeconds(path);
  QFile::remove(path);
}

Run runTrimmer(const QString& recording, double start, double end) {
  Run run;
  const double cpuBefore = cpuSeconds(RUSAGE_SELF);
  const auto started = Clock::now();
  const auto result = LosslessMediaTrimmer::writeTrimmedCopy(recording, start, end, QTime::currentTime());
  run.wallSeconds = std::chrono::duration<double>(Clock::now() - started).count();
  run.cpuSeconds = cpuSeconds(RUSAGE_SELF) - cpuBefore;
  if (const auto* error = std::get_if<AppError>(&result)) {
    std::fprintf(stderr, "the trimmer failed: %s\n", qPrintable(error->message));
    return run;
  }
  measureOutput(run, std::get<QString>(result));
  return run;
}

Run runFfmpegCopy(const QString& recording, double start, double end, const QString& output) {
  Run run;
  const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
  const auto started = Clock::now();
  const bool done = runFfmpeg({u"-ss"_s, QString::number(start, 'f', 3), u"-to"_s, QString::number(end, 'f', 3),
                               u"-i"_s, recording, u"-c"_s, u"copy"_s, output});
  run.wallSeconds = std::chrono::duration<double>(Clock::now() - started).count();
  run.cpuSeconds = cpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
  if (!done) std::fprintf(stderr, "ffmpeg failed\n");
  measureOutput(run, output);
  return run;
}

void print(const char* name, int round, const Run& run) {
  std::printf("round %d  %-22s wall %6.3f s  CPU %6.3f s  wrote %7.1f MB  plays %7.3f s\n", round, name,
              run.wallSeconds, run.cpuSeconds, run.megabytes, run.lengthSeconds);
  std::fflush(stdout);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Reads the whole file once, so that every run finds it in the page cache.
void warmUp(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  while (!file.read(1 << 24).isEmpty()) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const double gigabytes = argc > 1 ? std::atof(argv[1]) : 1;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  QTemporaryDir folder(QDir::tempPath() + u"/trim_bench-XXXXXX"_s);
  if (!folder.isValid()) {
    std::fprintf(stderr, "no temporary folder\n");
    return 1;
  }

  // Twenty seconds encoded once, then repeated packet for packet up to the size asked.
  const double pieceSeconds = 20;
  const double bitsPerSecond = 8e6 + 192e3;
  const int repeats = std::max(1, int(std::ceil(gigabytes * 1e9 * 8 / bitsPerSecond / pieceSeconds)));
  const QString piece = folder.filePath(u"piece.mp4"_s);
  const QString recording = folder.filePath(u"recording.mp4"_s);
  std::printf("making a recording of %d x %.0f s at 1080p30, 8 Mbit/s...\n", repeats, pieceSeconds);
  std::fflush(stdout);
  if (!runFfmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=1920x1080:rate=30"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                  u"sine=frequency=440:sample_rate=48000"_s, u"-t"_s, QString::number(pieceSeconds), u"-c:v"_s,
                  u"libx264"_s, u"-preset"_s, u"ultrafast"_s, u"-b:v"_s, u"8M"_s, u"-g"_s, u"60"_s, u"-bf"_s,
                  u"3"_s, u"-c:a"_s, u"aac"_s, u"-b:a"_s, u"192k"_s, u"-ac"_s, u"2"_s, piece}) ||
      !runFfmpeg({u"-stream_loop"_s, QString::number(repeats - 1), u"-i"_s, piece, u"-c"_s, u"copy"_s, recording})) {
    std::fprintf(stderr, "the recording could not be made\n");
    return 1;
  }
  QFile::remove(piece);
  const double duration = LosslessMediaTrimmer::readDurationSeconds(recording);
  const double start = duration / 4;
  const double end = duration * 3 / 4;
  std::printf("recording: %.1f MB, %.1f s; trimming %.3f s to %.3f s\n", QFileInfo(recording).size() / 1e6,
              duration, start, end);
  warmUp(recording);
  runTrimmer(recording, start, end);
  runFfmpegCopy(recording, start, end, folder.filePath(u"ffmpeg.mp4"_s));

  std::vector<double> ratios;
  for (int round = 1; round <= rounds; ++round) {
    Run trimmer, ffmpeg;
    const auto runTrimmerNow = [&] { trimmer = runTrimmer(recording, start, end); };
    const auto runFfmpegNow = [&] { ffmpeg = runFfmpegCopy(recording, start, end, folder.filePath(u"ffmpeg.mp4"_s)); };
    if (round % 2) {
      runTrimmerNow();
      runFfmpegNow();
    } else {
      runFfmpegNow();
      runTrimmerNow();
    }
    print("library trimmer", round, trimmer);
    print("ffmpeg -ss -to -c copy", round, ffmpeg);
    if (ffmpeg.wallSeconds > 0) ratios.push_back(trimmer.wallSeconds / ffmpeg.wallSeconds);
  }
  if (!ratios.empty()) std::printf("median wall time, trimmer / ffmpeg: %.2f\n", median(ratios));
  return 0;
}
