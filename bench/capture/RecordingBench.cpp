// What recording a 1920x1080 screen costs: the engine against FFmpeg's own
// x11grab and libx264 (or libx265), both making the same stream (preset,
// profile, key-frame interval, bit rate and its cap: VideoEncoderChoice),
// each sharing its encoder out over threads its own way (the engine sizes
// x264's threads by the picture rate and runs x265 one frame at a time,
// FFmpeg keeps the encoders' own counts; both tell x265 the cores the
// process may use), on the same moving content, at 30 and 60 fps, and the
// engine on a still screen. For each run: CPU
// seconds per recorded second (from the start to the finished file; for the
// engine with what it did for the recording before its start, its track
// made ahead, as FFmpeg's counts its whole process; and for the engine also
// over the steady part of the recording alone), peak memory, and the
// changed pictures the file lost:
// the frame intervals between its first and last picture that hold none.
// FFmpeg's grabber, when it woke late, grabs back to back until it has as
// many pictures as the time passed, which fills the count but not the
// moments it missed, so the frames alone would not tell. For the engine
// also its own count, and when and where it lost them: the capture late,
// the writer queue behind, no free picture, or the encoder's queue full
// (LossTrace.h). FFmpeg encodes 4:2:0 as the engine does; its file is read
// back, and a run whose pictures are of another kind than the engine's is
// not compared. FFmpeg records the picture alone, which favours it: the
// engine's sound costs it about 2 % of a core (the stage table shows it),
// while a second input makes FFmpeg read x11grab on a thread of its own
// through a queue of whole pictures, some 70 MB more at its peak and, at
// 60 fps, three times the pictures lost (15 to 21 against 5 to 6 of 600 in
// our trials): that would say nothing of the encoding. A round's rows
// come as soon as it has finished; a run that failed says why in place of
// its figures, and the runs after it still come.
//
// These machines are shared, and one run proves nothing: the runs come in
// rounds, the engine and FFmpeg one after the other in each (in turns
// first), so that a noisy minute hits both. At the end, for each kind of
// recording, the median and the range over the rounds of the pictures lost,
// the CPU and the peak memory, the engine against FFmpeg round by round,
// and where the engine's CPU went, stage by stage and thread by thread.
//
//   recording_bench [seconds] [moving30 moving60 hevc30 hevc60 still ...]
//                   [--rounds N] [--busy N] [load=N]
//   recording_bench start [repeats]
//
// Ten seconds, one round and every kind by default. --busy N keeps N cores
// busy through every run, as a game or a long computation would
// (BusyCores in MachineLoad.h); load=N runs them all while N processes load
// the machine as parallel builds do. `start` times instead how long the
// engine and FFmpeg take from the start to the first picture, on the
// machine as it is and then loaded by three busy processes per core in
// three sessions, as three parallel builds (three runs each by default):
// the engine in four takes as a program makes them, a first take and a
// take right after a change of the picture's size beside their repeats
// (StartTimes.h). Needs DISPLAY at 1920x1080 with nothing else on it and a PulseAudio
// server with nothing playing (scripts/test-services gives both). Each run
// is a child process of its own, so its peak memory is its own;
// `taskset -c 0-3 recording_bench` gives the four-core figures.
#include "BenchChildren.h"
#include "MachineLoad.h"
#include "RecordingBenchEngineRun.h"
#include "RecordingBenchPattern.h"
#include "RecordingBenchSummary.h"
#include "StartTimes.h"
#include "platform/media/ffmpeg/X264Threads.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* self = "/proc/self/exe";

// In the order they run.
const std::vector<std::pair<std::string, RecordingKind>>& allKinds() {
  static const std::vector<std::pair<std::string, RecordingKind>> kinds{
      {"moving30", {"moving 30 fps", 30, false, false}},
      {"moving60", {"moving 60 fps", 60, false, false}},
      {"hevc30", {"moving 30 fps HEVC", 30, true, false}},
      {"hevc60", {"moving 60 fps HEVC", 60, true, false}},
      {"still", {"still 30 fps", 30, false, true}},
  };
  return kinds;
}

struct Options {
  double seconds = 10;
  int rounds = 1;
  int busyCores = 0;
  int loadProcesses = 0;
  std::vector<std::string> chosen;  // none: every kind
};

// The kinds chosen, in their running order; none when one is unknown.
std::optional<std::vector<KindRounds>> kindsChosen(const std::vector<std::string>& chosen) {
  for (const std::string& name : chosen) {
    const auto& kinds = allKinds();
    if (std::none_of(kinds.begin(), kinds.end(), [&](const auto& kind) { return kind.first == name; })) {
      std::fprintf(stderr, "unknown run %s: choose from moving30 moving60 hevc30 hevc60 still\n", name.c_str());
      return std::nullopt;
    }
  }
  std::vector<KindRounds> kinds;
  for (const auto& [name, kind] : allKinds()) {
    if (chosen.empty() || std::find(chosen.begin(), chosen.end(), name) != chosen.end()) {
      kinds.push_back({kind, {}, {}});
    }
  }
  return kinds;
}

bool allRan(const std::vector<KindRounds>& kinds) {
  const auto ran = [](const std::vector<RunOutcome>& runs) {
    return std::none_of(runs.begin(), runs.end(), [](const RunOutcome& run) { return run.failure.has_value(); });
  };
  return std::all_of(kinds.begin(), kinds.end(),
                     [&](const KindRounds& kind) { return ran(kind.engine) && ran(kind.ffmpeg); });
}

// One round of a kind: the engine and FFmpeg, taking turns at going first.
// Their rows come once both have run, FFmpeg's failed when its pictures are
// of another kind.
void runRound(KindRounds& kind, int round, double seconds, const std::string& folder) {
  if (kind.kind.stillScreen) {
    kind.engine.push_back(runEngine(kind.kind, seconds, folder));
    printRun("engine", round, kind.kind, kind.engine.back());
    return;
  }
  const bool engineFirst = round % 2 == 1;
  if (engineFirst) kind.engine.push_back(runEngine(kind.kind, seconds, folder));
  kind.ffmpeg.push_back(runFfmpeg(kind.kind, seconds, folder));
  if (!engineFirst) kind.engine.push_back(runEngine(kind.kind, seconds, folder));
  failUnlessAlike(kind.engine.back(), kind.ffmpeg.back());
  const auto printEngine = [&] { printRun("engine", round, kind.kind, kind.engine.back()); };
  const auto printFfmpeg = [&] { printRun("ffmpeg", round, kind.kind, kind.ffmpeg.back()); };
  if (engineFirst) printEngine();
  printFfmpeg();
  if (!engineFirst) printEngine();
}

int compare(const Options& options) {
  std::optional<std::vector<KindRounds>> kinds = kindsChosen(options.chosen);
  if (!kinds) return 2;
  const QTemporaryDir folder;
  const std::string path = folder.path().toStdString();
  std::printf("%g s per run, %d round%s, on %d cores\n", options.seconds, options.rounds,
              options.rounds == 1 ? "" : "s", usableCores());
  for (const KindRounds& kind : *kinds) {
    if (kind.kind.stillScreen) continue;
    std::printf("%s, both encode with: %s; threads, each its own: %s\n", kind.kind.label.c_str(),
                encoderGivenToBoth(kind.kind).c_str(), encoderThreadsOfEach(kind.kind).c_str());
  }
  std::printf("differs on purpose: each shares its encoder out over threads its own way; the engine converts each "
              "picture with libyuv, FFmpeg with libswscale, once each; the engine records the sound too, FFmpeg the "
              "picture alone\n");
  printRunHeader();
  // The moving kinds run over the moving pattern, the still one after it.
  for (const bool moving : {true, false}) {
    const auto ofThisScreen = [moving](const KindRounds& kind) { return kind.kind.stillScreen != moving; };
    if (std::none_of(kinds->begin(), kinds->end(), ofThisScreen)) continue;
    std::optional<Child> pattern;
    if (moving) {
      pattern = spawn({self, "--pattern"}, path + "/pattern.out");
      if (!waitUntilReady(*pattern)) {
        std::fprintf(stderr, "the moving pattern did not come up (is DISPLAY set?)\n");
        return 1;
      }
    }
    for (int round = 1; round <= options.rounds; ++round) {
      for (KindRounds& kind : *kinds) {
        if (ofThisScreen(kind)) runRound(kind, round, options.seconds, path);
      }
    }
    if (pattern) {
      kill(pattern->pid, SIGTERM);
      waitpid(pattern->pid, nullptr, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
  }
  printSummary(*kinds);
  return allRan(*kinds) ? 0 : 1;
}

// The busy processes come as three builds, as in the slow starts seen.
constexpr int loadBuilds = 3;

// Gives busy processes a moment to get going before anything is measured.
void letLoadSettle() { std::this_thread::sleep_for(std::chrono::seconds(8)); }

int compareStartsQuietAndLoaded(int repeats) {
  const QTemporaryDir folder;
  const std::string path = folder.path().toStdString();
  bool ran = compareStarts("the machine as it is", repeats, path);
  const int busy = 3 * usableCores();
  {
    // Bounded: about half a minute per repeat of the engine's takes and
    // FFmpeg's start, and the settling.
    const MachineLoad load(busy, loadBuilds, 30.0 + 45.0 * repeats, path);
    letLoadSettle();
    ran &= compareStarts("loaded by " + std::to_string(busy) + " busy processes (CPU, memory, page cache)", repeats,
                         path);
  }
  return ran ? 0 : 1;
}

// Bounded: every run of every round twice over, and the settling.
double loadSeconds(const Options& options) {
  return 60.0 + 2.0 * options.rounds * static_cast<double>(allKinds().size()) * 2 * (options.seconds + 10);
}

std::optional<Options> optionsFrom(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool valued = argument == "--rounds" || argument == "--busy";
    if (valued && (i + 1 >= argc || std::atoi(argv[i + 1]) < (argument == "--rounds" ? 1 : 0))) {
      std::fprintf(stderr, "%s wants a number\n", argument.c_str());
      return std::nullopt;
    }
    if (argument == "--rounds") {
      options.rounds = std::atoi(argv[++i]);
    } else if (argument == "--busy") {
      options.busyCores = std::atoi(argv[++i]);
    } else if (argument.rfind("load=", 0) == 0) {
      options.loadProcesses = std::atoi(argument.c_str() + 5);
    } else if (const double given = std::atof(argument.c_str()); given > 0) {
      options.seconds = given;
    } else {
      options.chosen.push_back(argument);
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--pattern") return runMovingPattern() ? 0 : 1;
  if (mode == "--start-engine" && argc == 4) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    return timeEngineStarts(std::atoi(argv[2]), QString::fromLocal8Bit(argv[3]));
  }
  if (mode == "start") return compareStartsQuietAndLoaded(argc > 2 ? std::max(1, std::atoi(argv[2])) : 3);
  if (mode == "--engine" && argc == 7) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    return recordWithEngine(std::atoi(argv[2]), std::atof(argv[3]), QString::fromLocal8Bit(argv[4]),
                            std::string(argv[5]) == "hevc", std::string(argv[6]) == "still");
  }
  const std::optional<Options> options = optionsFrom(argc, argv);
  if (!options) return 2;
  const QTemporaryDir loadFolder;
  std::unique_ptr<BusyCores> busy;
  std::unique_ptr<MachineLoad> load;
  if (options->busyCores > 0) busy = std::make_unique<BusyCores>(options->busyCores, loadSeconds(*options));
  if (options->loadProcesses > 0) {
    load = std::make_unique<MachineLoad>(options->loadProcesses, loadBuilds, loadSeconds(*options),
                                         loadFolder.path().toStdString());
  }
  if (load) letLoadSettle();
  if (busy || load) {
    if (busy) std::printf("%d cores kept busy by another process\n", options->busyCores);
    if (load) std::printf("Loaded by %d busy processes (CPU, memory, page cache)\n", options->loadProcesses);
    std::printf("load average %.1f\n", loadAverage());
  }
  const int result = compare(*options);
  if (busy || load) std::printf("load average at the end %.1f\n", loadAverage());
  return result;
}
