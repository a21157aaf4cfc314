// Transcribes ten minutes of spoken English (flite's voice over a noise floor)
// with the subtitle job and with Debian's pocketsphinx_continuous on the same
// 16 kHz WAV, and prints wall and CPU time, real-time factor and memory of
// each. pocketsphinx_continuous runs twice: as it is, printing the words
// only, and with "-time yes", printing each word's times as the job needs
// them. The job also runs on the same sound encoded as AAC in an .m4a, as
// recordings hold it. Rounds alternate the order of the four runs, so that a
// machine whose load drifts favours none of them; the summary gives the
// median of each run's time over plain pocketsphinx_continuous's. A plain program, not
// Google Benchmark: one round takes minutes.
//
//   subtitle_bench [minutes=10] [rounds=1]
#include "SpokenRecordings.h"

#include "ai/subtitles/AISubtitleGenerator.h"
#include "platform/speech/pocketsphinx/PocketsphinxRecognition.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

extern char** environ;

using namespace Qt::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  QString name;
  double wallSeconds = 0;
  double cpuSeconds = 0;
  double peakMegabytes = 0;           // resident
  std::vector<double> residentTrace;  // MB, through the run
  int words = 0;
};

// A field of /proc/<pid>/status in MB ("VmRSS:", "VmHWM:").
double statusMegabytes(const QString& process, const char* field) {
  QFile status(u"/proc/"_s + process + u"/status"_s);
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field))
      return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ')[0].toDouble() / 1024;
  }
  return 0;
}

double seconds(const timeval& user, const timeval& system) {
  return user.tv_sec + system.tv_sec + (user.tv_usec + system.tv_usec) / 1e6;
}

int wordCount(const QString& text) {
  static const QRegularExpression word(u"[A-Za-z']+"_s);
  int count = 0;
  for (auto it = word.globalMatch(text); it.hasNext(); it.next()) ++count;
  return count;
}

// Debian's own decoder on the WAV, its hypotheses to a file. Its memory is
// read from /proc while it runs: the high-water mark wait4 reports would
// also hold this process's, which the child shares until its exec.
Run runContinuous(const QString& wav, const QString& hypotheses, bool wordTimes) {
  const QByteArray input = QFile::encodeName(wav);
  const QByteArray output = QFile::encodeName(hypotheses);
  char program[] = "pocketsphinx_continuous", infile[] = "-infile", logfn[] = "-logfn", devnull[] = "/dev/null";
  char time[] = "-time", yes[] = "yes";
  std::vector<char*> argv{program, infile, const_cast<char*>(input.constData()), logfn, devnull};
  if (wordTimes) argv.insert(argv.end(), {time, yes});
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  Run run;
  run.name = wordTimes ? u"continuous -time yes (WAV)"_s : u"pocketsphinx_continuous (WAV)"_s;
  const auto started = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program, &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) {
    std::fprintf(stderr, "pocketsphinx_continuous could not be started\n");
    return run;
  }
  const QString process = QString::number(pid);
  rusage usage{};
  auto nextSample = started + std::chrono::seconds(15);
  int status = 0;
  while (wait4(pid, &status, WNOHANG, &usage) == 0) {
    run.peakMegabytes = std::max(run.peakMegabytes, statusMegabytes(process, "VmHWM:"));
    if (Clock::now() >= nextSample) {
      run.residentTrace.push_back(statusMegabytes(process, "VmRSS:"));
      nextSample += std::chrono::seconds(15);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  run.wallSeconds = std::chrono::duration<double>(Clock::now() - started).count();
  run.cpuSeconds = seconds(usage.ru_utime, usage.ru_stime);
  QFile text(hypotheses);
  // With times, each word also has a line of its own, with numbers in it.
  static const QRegularExpression number(u"[0-9]"_s);
  if (text.open(QIODevice::ReadOnly)) {
    for (const QString& line : QString::fromUtf8(text.readAll()).split(u'\n')) {
      if (!line.contains(number)) run.words += wordCount(line);
    }
  }
  return run;
}

Run runJob(const QString& name, const QString& media) {
  // The peak counts from here, not from an earlier run.
  QFile clear(u"/proc/self/clear_refs"_s);
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
  clear.close();
  PocketsphinxRecognition recognition;
  Run run;
  run.name = name;
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  const auto started = Clock::now();
  const auto result =
      AISubtitleGenerator::generate(media, u"en-US"_s, recognition,
                                    [&run](double fraction, const QString&) {
                                      if (fraction < 0.98)
                                        run.residentTrace.push_back(statusMegabytes(u"self"_s, "VmRSS:"));
                                    },
                                    {});
  run.wallSeconds = std::chrono::duration<double>(Clock::now() - started).count();
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  run.cpuSeconds = seconds(after.ru_utime, after.ru_stime) - seconds(before.ru_utime, before.ru_stime);
  run.peakMegabytes = statusMegabytes(u"self"_s, "VmHWM:");
  if (const auto* error = std::get_if<AppError>(&result)) {
    std::fprintf(stderr, "%s failed: %s\n", qPrintable(name), qPrintable(error->message));
    return run;
  }
  QFile srt(std::get<AISubtitleGenerator::Output>(result).srtPath);
  if (srt.open(QIODevice::ReadOnly)) {
    // Only the cue texts: the lines after a block's number and times.
    QString texts;
    for (const QString& block : QString::fromUtf8(srt.readAll()).split(u"\n\n"_s)) {
      texts += block.section(u'\n', 2) + u' ';
    }
    run.words = wordCount(texts);
  }
  return run;
}

void print(const Run& run, double audioSeconds, const char* traceWhen) {
  std::printf("%-30s wall %6.1f s  RTF %.3f  CPU %6.1f s  peak RSS %6.1f MB  words %5d\n", qPrintable(run.name),
              run.wallSeconds, run.wallSeconds / audioSeconds, run.cpuSeconds, run.peakMegabytes, run.words);
  std::printf("%-30s RSS %s (MB):", "", traceWhen);
  for (double megabytes : run.residentTrace) std::printf(" %.0f", megabytes);
  std::printf("\n");
  std::fflush(stdout);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const double minutes = argc > 1 ? std::atof(argv[1]) : 10;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 1;
  QTemporaryDir folder;

  // How long the sentences take once, then enough repeats for the length asked.
  const QString once = folder.filePath(u"once.wav"_s);
  if (QString error = SpokenRecordings::makeSpoken(once); !error.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  const double sentenceSeconds = SpokenRecordings::probedDuration(once) - 2;
  const int repeats = std::max(1, static_cast<int>(std::ceil((minutes * 60 - 2) / sentenceSeconds)));
  const QString wav = folder.filePath(u"spoken.wav"_s);
  const QString m4a = folder.filePath(u"spoken.m4a"_s);
  if (QString error = SpokenRecordings::makeSpoken(wav, -1, repeats); !error.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  QProcess::execute(u"ffmpeg"_s,
                    {u"-y"_s, u"-v"_s, u"error"_s, u"-i"_s, wav, u"-c:a"_s, u"aac"_s, u"-b:a"_s, u"96k"_s, m4a});
  const double audioSeconds = SpokenRecordings::probedDuration(wav);
  std::printf("audio: %.1f s of speech (%d repeats of %lld sentences), 16 kHz mono WAV and AAC .m4a\n\n", audioSeconds,
              repeats, static_cast<long long>(SpokenRecordings::sentences().size()));

  const QString jobOnWav = u"subtitle job (same WAV)"_s;
  const QString jobOnM4a = u"subtitle job (.m4a, AAC)"_s;
  std::map<QString, std::vector<double>> wallRatios;
  std::map<QString, std::vector<double>> cpuRatios;
  for (int round = 1; round <= rounds; ++round) {
    std::printf("round %d\n", round);
    std::vector<Run> runs;
    Run reference;
    for (int which : round % 2 ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{3, 2, 1, 0}) {
      if (which == 0 || which == 3) {
        runs.push_back(runContinuous(wav, folder.filePath(u"continuous.txt"_s), which == 3));
        if (which == 0) reference = runs.back();
        print(runs.back(), audioSeconds, "every 15 s");
      } else {
        runs.push_back(runJob(which == 1 ? jobOnWav : jobOnM4a, which == 1 ? wav : m4a));
        print(runs.back(), audioSeconds, "at each 48 s piece");
      }
    }
    for (const Run& run : runs) {
      if (run.name == reference.name) continue;
      wallRatios[run.name].push_back(run.wallSeconds / reference.wallSeconds);
      cpuRatios[run.name].push_back(run.cpuSeconds / reference.cpuSeconds);
      std::printf("%-30s %.2fx the wall time, %.2fx the CPU time of plain pocketsphinx_continuous\n",
                  qPrintable(run.name), wallRatios[run.name].back(), cpuRatios[run.name].back());
    }
    std::printf("\n");
  }
  std::printf("median over %d round(s)\n", rounds);
  for (const auto& [name, ratios] : wallRatios) {
    std::printf("%-30s %.2fx the wall time, %.2fx the CPU time of plain pocketsphinx_continuous\n", qPrintable(name),
                median(ratios), median(cpuRatios[name]));
  }
  return 0;
}
