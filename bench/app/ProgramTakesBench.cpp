// What a user of the built program meets when a recording starts, and what
// the program holds while it waits for one. Each round starts the program
// afresh on a fresh profile (terms accepted, English, the frame rate and
// codec chosen), with a moving window and a tone inside the default area,
// and reads:
//   - its resident memory 20 s after it started, before any recording;
//   - four takes, each started and stopped by the shortcut (Alt+R) while
//     another application has the focus, `seconds` apart: the default area
//     (the program's first recording), the area again, then, after a click
//     on the bar's "Full Screen" chip, the full screen and the full screen
//     again. For each, the seconds of picture its file holds, from its first
//     picture to the end of its last: a start that came late shows as less,
//     and a take whose size differs from the last one's should hold as much
//     as its repeat.
// With --more N, N more takes of the full screen follow, and the memory the
// program holds at rest after the last of them: what a day of short
// recordings leaves it holding.
// With --changes, the takes come right after the user changed the target,
// each beside its repeat: the area's bottom-right corner dragged for 9 s
// (100 small moves), the shortcut 0.1 s after the release; then the
// bar's "Full Screen" chip clicked and the shortcut `--after` seconds later
// (at once by default); then the "Area" chip the same way. The CPU each of
// the program's threads used over the drag is read too, summed by thread
// name, with what the threads that ended during it used.
// The rounds run quiet, then with a busy loop on every core. With a second
// program, the two take turns round by round, so that a noisy minute hits
// both, and each gets its own summary: the median and range of each figure.
//
//   program_takes_bench [PROGRAM [OTHER_PROGRAM]] [--rounds N] [--hevc60]
//                       [--seconds S] [--quiet-only] [--more N]
//                       [--changes [--after S]]
//
// PROGRAM is the build's own brivora by default. H.264 at 30 fps, three
// rounds of each load and 6 s takes by default; --hevc60 records HEVC at 60
// fps. Needs DISPLAY at 1920x1080 with nothing else on it, a PulseAudio
// server and a session bus (scripts/test-services gives all three).
#include "DisplayWindows.h"
#include "EventLoopWait.h"
#include "KeyPressClient.h"
#include "MachineLoad.h"
#include "RecordingBenchThreads.h"
#include "ProgramKeys.h"
#include "ProgramProcess.h"
#include "RecordedFiles.h"
#include "WorkspaceWindows.h"
#include "capture/AnimatedWindow.h"
#include "media/MediaProbe.h"
#include "sound/TonePlayer.h"

#include "core/Localization.h"
#include "core/SettingsStore.h"
#include "platform/media/ffmpeg/X264Threads.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto startLimit = 30s;
constexpr auto finishLimit = 60s;
constexpr double idleMemoryAfter = 20.0;
// A user's hand, from the bar's chip or the last take to the shortcut.
constexpr auto betweenTakes = 2s;
// Inside the default area: the 1280x720 centred on the screen.
const QRect movingWindow(640, 300, 640, 480);
// Just inside the default area's bottom-right corner, where its corner
// strip takes the pointer.
const QPoint areaCorner(1596, 896);
constexpr int dragMoves = 100;
const QPoint dragStep(-3, -2);
constexpr double dragStepSeconds = 0.09;
// A user's hand from the release to the shortcut.
constexpr auto afterDrag = std::chrono::milliseconds(100);

struct Options {
  std::vector<QString> programs;
  int rounds = 3;
  bool hevc60 = false;
  double seconds = 6;
  bool quietOnly = false;
  int moreTakes = 0;
  bool changes = false;
  double afterChip = 0;
};

// What the user does before a take, and how long after it the shortcut
// comes.
struct TakePlan {
  enum class LeadIn { none, fullScreenChip, areaChip, dragCorner };
  std::string name;
  LeadIn leadIn = LeadIn::none;
  std::chrono::milliseconds pause = betweenTakes;
};

std::vector<TakePlan> takePlans(const Options& options) {
  using LeadIn = TakePlan::LeadIn;
  if (!options.changes) {
    return {{"area, first take"},
            {"area, repeat"},
            {"full screen, first after area", LeadIn::fullScreenChip},
            {"full screen, repeat"}};
  }
  const auto afterChip = std::chrono::milliseconds(static_cast<int>(options.afterChip * 1000));
  return {{"area, 0.1 s after a drag", LeadIn::dragCorner, afterDrag},
          {"area, repeat"},
          {"full screen, after its chip", LeadIn::fullScreenChip, afterChip},
          {"full screen, repeat"},
          {"area, after its chip", LeadIn::areaChip, afterChip},
          {"area, repeat"}};
}

// One round of one program: its idle memory and its takes' seconds of
// picture, or why it failed.
struct Round {
  double idleMiB = 0;
  std::vector<double> takes;
  double afterMoreMiB = 0;  // at rest after the more takes
  // CPU seconds over the drag, by thread name.
  WindowUse drag;
  std::optional<std::string> failure;
};

// The program's own home, XDG folders and settings, fresh for each round.
class FreshProfile {
 public:
  explicit FreshProfile(const Options& options) {
    for (const char* sub : {"home", "config", "data", "cache", "runtime", "recordings"}) {
      QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
    }
    QFile::setPermissions(dir_.path() + u"/runtime"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const auto& [name, sub] : std::map<const char*, QString>{{"HOME", u"home"_s},
                                                                   {"XDG_CONFIG_HOME", u"config"_s},
                                                                   {"XDG_DATA_HOME", u"data"_s},
                                                                   {"XDG_CACHE_HOME", u"cache"_s},
                                                                   {"XDG_RUNTIME_DIR", u"runtime"_s}}) {
      qputenv(name, QFile::encodeName(dir_.path() + u'/' + sub));
    }
    SettingsStore settings(SettingsStore::defaultFilePath());
    settings.setBool(u"Brivora.eulaAccepted.v2"_s, true);
    settings.setString(u"Brivora.saveDirPath.v1"_s, recordings());
    settings.setString(QString::fromUtf16(LanguageStore::settingsKey), rawValue(AppLanguage::en));
    settings.setInteger(u"Brivora.fps"_s, options.hevc60 ? 60 : 30);
    settings.setBool(u"Brivora.useHEVC"_s, options.hevc60);
  }

  QString recordings() const { return dir_.path() + u"/recordings"_s; }
  QStringList movies() const {
    QStringList found;
    for (const QFileInfo& file : QDir(recordings()).entryInfoList({u"*.mp4"_s}, QDir::Files)) found << file.filePath();
    return found;
  }

 private:
  QTemporaryDir dir_;
};

double residentMiB(qint64 pid) {
  QFile status(u"/proc/%1/status"_s.arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
  }
  return 0;
}

// Started and stopped by the shortcut `seconds` apart; the seconds of
// picture of its finished file.
std::optional<double> take(const FreshProfile& profile, const Options& options, std::string& failure) {
  const QStringList before = profile.movies();
  if (!typeDefaultShortcut(ShortcutAction::toggleRecord)) {
    failure = "the shortcut could not be typed";
    return std::nullopt;
  }
  spinFor(std::chrono::milliseconds(static_cast<int>(options.seconds * 1000)));
  typeDefaultShortcut(ShortcutAction::toggleRecord);
  QString movie;
  spinUntil(
      [&] {
        for (const QString& found : profile.movies())
          if (!before.contains(found)) movie = found;
        return !movie.isEmpty() && finishedMovie(movie).has_value();
      },
      finishLimit);
  if (movie.isEmpty() || !finishedMovie(movie)) {
    failure = movie.isEmpty() ? "no recording was saved" : "the recording was not finished";
    return std::nullopt;
  }
  return framesIn(movie.toStdString(), options.hevc60 ? 60 : 30).span;
}

Round failed(const std::string& why) {
  Round round;
  round.failure = why;
  return round;
}

// The corner pressed, moved in small steps a user's hand apart, released.
bool dragAreaCorner() {
  QStringList arguments{u"mousemove"_s, QString::number(areaCorner.x()), QString::number(areaCorner.y()),
                        u"mousedown"_s, u"1"_s};
  for (int move = 1; move <= dragMoves; ++move) {
    const QPoint to = areaCorner + dragStep * move;
    arguments << u"sleep"_s << QString::number(dragStepSeconds) << u"mousemove"_s << QString::number(to.x())
              << QString::number(to.y());
  }
  arguments << u"mouseup"_s << u"1"_s;
  return xdotool(arguments);
}

// Does what comes before a take; why it could not, if it could not. A drag
// notes the CPU the program's threads used over it.
std::optional<std::string> leadIn(TakePlan::LeadIn what, const ProgramProcess& running, DisplayWindows& windows,
                                  WorkspaceWindows& workspace, Round& round) {
  using LeadIn = TakePlan::LeadIn;
  if (what == LeadIn::none) return std::nullopt;
  if (what == LeadIn::dragCorner) {
    const ThreadSnapshot before = snapshotOfProcess(static_cast<pid_t>(running.processId()));
    if (!dragAreaCorner()) return "the area's corner could not be dragged";
    round.drag = useBetween(before, snapshotOfProcess(static_cast<pid_t>(running.processId())));
    return std::nullopt;
  }
  const std::optional<xcb_window_t> bar = workspace.controlBar();
  const QPoint chip = what == LeadIn::fullScreenChip ? ControlBarPlaces::fullScreenChip : ControlBarPlaces::areaChip;
  if (!bar || !clickAt(ControlBarPlaces::on(windows.rootRectOf(*bar), chip))) return "the chip could not be clicked";
  return std::nullopt;
}

Round runRound(const QString& program, const Options& options) {
  Round round;
  FreshProfile profile(options);
  AnimatedWindow moving(movingWindow);
  TonePlayer tone(440, 0.3, 600);
  if (!tone.play()) return failed("the tone did not play");
  ProgramProcess running(program, {}, {});
  QElapsedTimer sinceStart;
  sinceStart.start();
  DisplayWindows windows;
  WorkspaceWindows workspace(windows);
  if (!spinUntil([&] { return workspace.controlBar().has_value(); }, startLimit)) {
    return failed("the control bar never showed: " + running.output().toStdString());
  }
  // The shortcuts are typed while another application has the focus.
  const KeyPressClient focused;
  if (!focused.isReady()) return failed("no other application could take the focus");
  spinFor(std::chrono::milliseconds(static_cast<int>(idleMemoryAfter * 1000 - sinceStart.elapsed())));
  round.idleMiB = residentMiB(running.processId());
  for (const TakePlan& plan : takePlans(options)) {
    if (const std::optional<std::string> failure = leadIn(plan.leadIn, running, windows, workspace, round)) {
      round.failure = plan.name + ": " + *failure;
      break;
    }
    spinFor(plan.pause);
    std::string failure;
    const std::optional<double> seconds = take(profile, options, failure);
    if (!seconds) {
      round.failure = plan.name + ": " + failure;
      break;
    }
    round.takes.push_back(*seconds);
  }
  for (int more = 0; more < options.moreTakes && !round.failure; ++more) {
    spinFor(betweenTakes);
    std::string failure;
    if (!take(profile, options, failure)) round.failure = "take " + std::to_string(more + 5) + ": " + failure;
  }
  if (options.moreTakes > 0 && !round.failure) {
    // At rest, the next recording's track made.
    spinFor(5s);
    round.afterMoreMiB = residentMiB(running.processId());
  }
  running.sendSignal(SIGTERM);
  running.waitForExit(finishLimit);
  return round;
}

// The drag's CPU seconds: each thread name's, the ended threads', and all
// but the main thread's together.
std::map<std::string, double> dragSeconds(const WindowUse& drag) {
  std::map<std::string, double> seconds;
  double others = drag.ended.seconds;
  for (const auto& [name, use] : drag.threads) {
    seconds[name] = use.seconds;
    if (name != mainThreadName) others += use.seconds;
  }
  seconds["(threads that ended)"] = drag.ended.seconds;
  seconds["(all but the main thread)"] = others;
  return seconds;
}

void printRound(const QString& program, int number, const std::string& load, const Round& round) {
  std::printf("%-8s round %d  %s: ", load.c_str(), number, qPrintable(program));
  if (round.failure) {
    std::printf("failed: %s\n", round.failure->c_str());
  } else {
    std::printf("idle %.0f MiB, takes", round.idleMiB);
    for (const double seconds : round.takes) std::printf(" %.2f", seconds);
    std::printf(" s");
    if (round.afterMoreMiB > 0) std::printf(", %.0f MiB at rest after the more takes", round.afterMoreMiB);
    std::printf("\n");
    if (!round.drag.threads.empty()) {
      std::printf("  CPU s over the drag:");
      for (const auto& [name, seconds] : dragSeconds(round.drag)) {
        if (seconds >= 0.005) std::printf(" %s %.2f,", name.c_str(), seconds);
      }
      std::printf("\n");
    }
  }
  std::fflush(stdout);
}

void printSummary(const QString& program, const std::string& load, const std::vector<Round>& rounds,
                  const Options& options) {
  const std::vector<TakePlan> plans = takePlans(options);
  std::vector<double> idle;
  std::vector<double> afterMore;
  std::vector<std::vector<double>> takes(plans.size());
  std::map<std::string, std::vector<double>> drag;
  for (const Round& round : rounds) {
    if (round.failure) continue;
    idle.push_back(round.idleMiB);
    if (round.afterMoreMiB > 0) afterMore.push_back(round.afterMoreMiB);
    for (size_t i = 0; i < round.takes.size(); ++i) takes[i].push_back(round.takes[i]);
    if (round.drag.threads.empty()) continue;
    for (const auto& [name, seconds] : dragSeconds(round.drag)) drag[name].push_back(seconds);
  }
  std::printf("%s, %s, %zu of %zu rounds:\n", qPrintable(program), load.c_str(), idle.size(), rounds.size());
  const Spread memory = spreadOf(idle);
  std::printf("  %-32s %6.0f MiB [%.0f-%.0f]\n", "resident 20 s after the start", memory.median, memory.least,
              memory.most);
  for (size_t i = 0; i < plans.size(); ++i) {
    const Spread seconds = spreadOf(takes[i]);
    std::printf("  %-32s %6.2f s [%.2f-%.2f]\n", plans[i].name.c_str(), seconds.median, seconds.least,
                seconds.most);
  }
  if (!afterMore.empty()) {
    const Spread later = spreadOf(afterMore);
    std::printf("  %-32s %6.0f MiB [%.0f-%.0f]\n", "resident after the more takes", later.median, later.least,
                later.most);
  }
  if (drag.empty()) return;
  std::printf("  CPU seconds over the drag, by thread (a thread missing from a round counts 0 there):\n");
  for (auto& [name, seconds] : drag) {
    seconds.resize(idle.size());
    const Spread used = spreadOf(seconds);
    if (used.most >= 0.005) {
      std::printf("    %-30s %6.2f [%.2f-%.2f]\n", name.c_str(), used.median, used.least, used.most);
    }
  }
}

std::optional<Options> parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--rounds" && i + 1 < argc) {
      options.rounds = std::atoi(argv[++i]);
    } else if (argument == "--seconds" && i + 1 < argc) {
      options.seconds = std::atof(argv[++i]);
    } else if (argument == "--hevc60") {
      options.hevc60 = true;
    } else if (argument == "--more" && i + 1 < argc) {
      options.moreTakes = std::atoi(argv[++i]);
    } else if (argument == "--changes") {
      options.changes = true;
    } else if (argument == "--after" && i + 1 < argc) {
      options.afterChip = std::atof(argv[++i]);
    } else if (argument == "--quiet-only") {
      options.quietOnly = true;
    } else if (argument.starts_with("--") || options.programs.size() == 2) {
      return std::nullopt;
    } else {
      options.programs.push_back(QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath());
    }
  }
  if (options.programs.empty()) options.programs.push_back(QStringLiteral(BRIVORA_PROGRAM));
  if (options.rounds < 1 || options.seconds <= 0) return std::nullopt;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const std::optional<Options> options = parse(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: program_takes_bench [PROGRAM [OTHER_PROGRAM]] [--rounds N] [--hevc60] [--seconds S] "
                 "[--quiet-only] [--more N] [--changes [--after S]]\n");
    return 2;
  }
  std::printf("%s, %g s takes, %d rounds of each load, on %d cores\n",
              options->hevc60 ? "HEVC 60 fps" : "H.264 30 fps", options->seconds, options->rounds, usableCores());
  std::map<std::pair<std::string, QString>, std::vector<Round>> results;
  std::vector<std::string> loads{"quiet"};
  if (!options->quietOnly) loads.push_back("busy");
  bool allRan = true;
  for (const std::string& load : loads) {
    std::optional<BusyCores> busy;
    // Bounded: every round of every program, with room to spare.
    const double roundSeconds =
        idleMemoryAfter + (takePlans(*options).size() + options->moreTakes) * (options->seconds + 12) +
        (options->changes ? dragMoves * dragStepSeconds : 0) + 30;
    if (load == "busy") busy.emplace(usableCores(), roundSeconds * options->rounds * options->programs.size());
    for (int number = 1; number <= options->rounds; ++number) {
      for (size_t p = 0; p < options->programs.size(); ++p) {
        // In turns first, round by round.
        const QString& program = options->programs[(p + number) % options->programs.size()];
        const Round round = runRound(program, *options);
        allRan &= !round.failure.has_value();
        printRound(program, number, load, round);
        results[{load, program}].push_back(round);
      }
    }
  }
  for (const std::string& load : loads) {
    for (const QString& program : options->programs) printSummary(program, load, results[{load, program}], *options);
  }
  return allRan ? 0 : 1;
}
