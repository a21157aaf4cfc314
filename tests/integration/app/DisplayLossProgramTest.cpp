// The program on X servers of the test's own that end under it, as at a
// logout (the compositing manager first, then the server) or as a crash,
// whatever the program is doing: it finishes a recording (a broadcast's
// copy too), says on stderr that the display server is gone (and where the
// file is), and ends by itself with status 1 within 5 s of its display,
// never by a crash and never hanging on the connection it lost. Several programs run at once,
// each losing its display beside the others' recordings, and the cases come
// again and again: the end is a race, which a program lost once in a few
// tries.
#include "ProgramFixture.h"
#include "ProgramOnItsOwnDisplay.h"
#include "TestIngest.h"
#include "WorkspaceWindows.h"
#include "live/LiveSettings.h"
#include "media/MediaProbe.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using ServerEnd = ProgramOnItsOwnDisplay::ServerEnd;

const QString displayLost = u"The connection to the display server was lost"_s;
constexpr int exitStatusDisplayLost = 1;
// Finishing a recording included.
constexpr qint64 outlivesItsDisplayAtMostMs = 5000;
// From the recording's first fragment, so that a file cut short stands out.
constexpr qint64 recordedBeforeLossMs = 3000;

enum class Activity {
  showingTheTerms,  // a fresh profile's first window
  atTheControlBar,
  inTheSettings,
  presenting,  // the click ripples, the cursor halo and the keystrokes shown
  recordingTheScreen,
  recordingAWindow,  // picked on the control bar and started by the shortcut
  live,              // gone live from the bar's live drawer, with a copy recorded
};

enum class Compositing { none, endsFirst, endsWithTheServer };

struct Case {
  const char* name;
  Activity activity;
  Compositing compositing;
  ServerEnd serverEnd;
  int runs = 2;
};

// A window recorded at a logout with a compositing manager, where a program
// once lost the race, most often: enough runs to meet a race lost once in
// four tries all but surely.
const Case cases[] = {
    {"the terms, compositing ends first, logout", Activity::showingTheTerms, Compositing::endsFirst,
     ServerEnd::terminated},
    {"the control bar, compositing ends with the server, logout", Activity::atTheControlBar,
     Compositing::endsWithTheServer, ServerEnd::terminated},
    {"the control bar, no compositing, crash", Activity::atTheControlBar, Compositing::none, ServerEnd::killed},
    {"the settings, compositing ends first, logout", Activity::inTheSettings, Compositing::endsFirst,
     ServerEnd::terminated},
    {"the settings, compositing ends first, crash", Activity::inTheSettings, Compositing::endsFirst,
     ServerEnd::killed},
    {"presenting, compositing ends first, logout", Activity::presenting, Compositing::endsFirst,
     ServerEnd::terminated},
    {"recording the screen, compositing ends first, logout", Activity::recordingTheScreen, Compositing::endsFirst,
     ServerEnd::terminated},
    {"recording the screen, no compositing, crash", Activity::recordingTheScreen, Compositing::none,
     ServerEnd::killed},
    {"recording a window, compositing ends first, logout", Activity::recordingAWindow, Compositing::endsFirst,
     ServerEnd::terminated, 12},
    {"recording a window, compositing ends first, crash", Activity::recordingAWindow, Compositing::endsFirst,
     ServerEnd::killed},
    {"live, compositing ends first, logout", Activity::live, Compositing::endsFirst, ServerEnd::terminated},
};

const QString settingsWindowTitle = AppBrand::fullName + u" — Settings · Watermark · Shortcuts · Guide"_s;
const QRect movingWindowRect{360, 200, 960, 540};
// A click that a program just come up let pass is given again.
constexpr qint64 clickAgainAfterMs = 3000;

bool records(Activity activity) {
  return activity == Activity::recordingTheScreen || activity == Activity::recordingAWindow ||
         activity == Activity::live;
}

// The live settings of a user who streams to the test's ingest under `key`,
// with the key where an older version kept it: the program moves it into
// the keyring at launch.
QByteArray liveSettingsStreamingAs(const QString& key) {
  LiveStreamConfig config;
  config.destinations[0] = {StreamingPlatform::custom,
                            u"rtmp://127.0.0.1:%1/live"_s.arg(TestIngest::rtmpPort()), key};
  return config.encoded();
}

// Programs at once: enough that each ends beside others' recordings, few
// enough that each keeps a core to itself.
size_t programsAtOnce() {
  return std::clamp<size_t>(std::thread::hardware_concurrency() / 2 + 2, 3, 6);
}

// Each live run streams under a key of its own.
int streamKeys = 0;

// One program of a case, taken through it as a user would, then its display
// ended under it. All times are on the test's clock.
class CaseRun {
 public:
  enum class Phase { gettingThere, endingCompositingManager, awaitingTheEnd, done };

  CaseRun(const Case& c, const QElapsedTimer& clock)
      : case_(c), clock_(clock), windows_(std::make_unique<DisplayWindows>(at_.display())) {}

  const Case& is() const { return case_; }
  bool hasDisplay() const { return at_.hasDisplay(); }
  Phase phase() const { return phase_; }

  // Its settings and its display's clients, then the program. False when
  // too little of today is left for a scheduled recording.
  bool start() {
    bool armed = true;
    at_.writeSettings([&](SettingsStore& settings) {
      if (case_.activity == Activity::recordingTheScreen) {
        armed = recordAtStartInto(settings, at_.saveFolder());
      } else if (case_.activity != Activity::showingTheTerms) {
        acceptTermsAndSaveTo(settings, at_.saveFolder());
      }
      if (case_.activity == Activity::live) {
        settings.setData(u"Brivora.liveConfig.v1"_s, liveSettingsStreamingAs(streamKey_));
      }
      if (case_.activity == Activity::presenting) {
        for (const QString& key : {u"Brivora.clickRipple"_s, u"Brivora.cursorHalo"_s, u"Brivora.keystrokeHUD"_s})
          settings.setBool(key, true);
      }
    });
    if (!armed) return false;
    if (case_.compositing != Compositing::none && !at_.startCompositingManager()) failure_ = u"xcompmgr did not start"_s;
    if (case_.activity == Activity::recordingTheScreen || case_.activity == Activity::live) {
      at_.showMovingWindow({0, 0, 1920, 1080});
    }
    if (case_.activity == Activity::recordingAWindow) at_.showMovingWindow(movingWindowRect);
    at_.startProgram();
    startedAt_ = clock_.elapsed();
    return true;
  }

  void step() {
    const qint64 now = clock_.elapsed();
    switch (phase_) {
      case Phase::gettingThere:
        if (failure_) {
          phase_ = Phase::done;
        } else if (isAtIt()) {
          if (case_.compositing == Compositing::endsFirst) at_.endCompositingManager();
          phase_ = Phase::endingCompositingManager;
        } else if (now - startedAt_ > 2 * startLimit.count()) {
          failure_ = pick_ && pick_->failure() ? pick_->failure() : u"the program did not get there"_s;
          phase_ = Phase::done;
        }
        return;
      case Phase::endingCompositingManager:
        if (case_.compositing != Compositing::endsFirst || !at_.compositingManagerRuns()) {
          at_.endServer(case_.serverEnd);
          serverEndedAt_ = clock_.elapsed();
          if (firstFragment_.isValid()) recordedSinceFirstFragmentMs_ = firstFragment_.elapsed();
          phase_ = Phase::awaitingTheEnd;
        }
        return;
      case Phase::awaitingTheEnd:
        if (!at_.program().isRunning()) {
          programEndedAt_ = now;
          phase_ = Phase::done;
        } else if (now - serverEndedAt_ > outlivesItsDisplayAtMostMs + 1000) {
          phase_ = Phase::done;
        }
        return;
      case Phase::done:
        return;
    }
  }

  void check() {
    ProgramProcess& program = at_.program();
    ASSERT_FALSE(failure_) << failure_->toStdString() << "\n" << program.output().toStdString();
    ASSERT_TRUE(programEndedAt_) << "still running " << clock_.elapsed() - serverEndedAt_
                                 << " ms after its display ended\n"
                                 << program.output().toStdString();
    EXPECT_LE(*programEndedAt_ - serverEndedAt_, outlivesItsDisplayAtMostMs) << program.output().toStdString();
    EXPECT_TRUE(program.exitedNormallyWith(exitStatusDisplayLost)) << program.output().toStdString();
    const QString errors = program.errorOutput();
    EXPECT_TRUE(errors.contains(displayLost)) << errors.toStdString();
    if (!records(case_.activity)) {
      EXPECT_FALSE(errors.contains(u"The recording"_s)) << errors.toStdString();
      return;
    }
    EXPECT_TRUE(errors.contains(u"The recording was saved: "_s + movie_)) << errors.toStdString();
    if (case_.activity == Activity::live) {
      EXPECT_FALSE(TestIngest::recordingsOf(streamKey_).isEmpty()) << "the ingest never had the broadcast";
    }
    // Finished, not cut off: the fragments were joined into a plain file.
    const std::vector<std::string> boxes = topLevelBoxes(movie_);
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "moof"), 0);
    const std::optional<ProbedMovie> probed = probeMovie(movie_);
    ASSERT_TRUE(probed) << movie_.toStdString();
    // It holds more: the pictures before its first fragment was cut.
    EXPECT_GE(probed->duration, static_cast<double>(recordedSinceFirstFragmentMs_) / 1000)
        << "the file ends before its display did";
  }

 private:
  // Whether the program does what the case has it do, after a step
  // towards it.
  bool isAtIt() {
    DisplayWindows& windows = *windows_;
    // The control bar once it takes clicks: above the capture overlays,
    // which come up after it.
    const auto bar = [&]() -> std::optional<xcb_window_t> {
      WorkspaceWindows workspace(windows);
      const std::optional<xcb_window_t> shown = workspace.controlBar();
      if (!shown) return std::nullopt;
      for (const xcb_window_t overlay : workspace.captureOverlays())
        if (!windows.isAbove(*shown, overlay)) return std::nullopt;
      return shown;
    };
    switch (case_.activity) {
      case Activity::showingTheTerms:
        return windows.viewableWindowTitled(termsWindowTitle).has_value();
      case Activity::atTheControlBar:
      case Activity::presenting:
        return bar().has_value();
      case Activity::inTheSettings:
        if (windows.viewableWindowTitled(settingsWindowTitle)) return true;
        if (const auto shown = bar(); shown && (!clicked_.isValid() || clicked_.hasExpired(clickAgainAfterMs))) {
          clickAt(ControlBarPlaces::on(windows.rootRectOf(*shown), ControlBarPlaces::setupButton), at_.display());
          clicked_.start();
        }
        return false;
      case Activity::recordingAWindow:
        if (!pick_) {
          if (const auto shown = bar()) {
            pick_.emplace(windows, ControlBarPlaces::on(windows.rootRectOf(*shown), ControlBarPlaces::windowChip),
                          movingWindowRect.center());
          }
        } else if (pick_->cannotClick()) {
          failure_ = pick_->failure();
        } else if (!typed_ && pick_->advance()) {
          typed_ = true;
          if (!typeDefaultShortcut(ShortcutAction::toggleRecord, at_.display())) failure_ = u"cannot type"_s;
        }
        return hasRecordedFor(recordedBeforeLossMs);
      case Activity::recordingTheScreen:
        return hasRecordedFor(recordedBeforeLossMs);
      case Activity::live:
        // The drawer first, then its "Go Live", again while no copy is recorded.
        if (const auto shown = bar();
            shown && movie_.isEmpty() && (!clicked_.isValid() || clicked_.hasExpired(clickAgainAfterMs))) {
          clickAt(ControlBarPlaces::on(windows.rootRectOf(*shown), ControlBarPlaces::liveButton), at_.display());
          spinFor(500ms);  // the bar grows by the drawer
          clickAt(ControlBarPlaces::on(windows.rootRectOf(*shown), ControlBarPlaces::goLiveButton), at_.display());
          clicked_.start();
        }
        return hasRecordedFor(recordedBeforeLossMs);
    }
    return false;
  }

  bool hasRecordedFor(qint64 lengthMs) {
    if (movie_.isEmpty()) {
      const QStringList movies = moviesIn(at_.saveFolder());
      if (movies.isEmpty()) return false;
      movie_ = movies.first();
    }
    // The file stays empty until its first fragment is cut: pictures flow.
    if (!firstFragment_.isValid() && QFileInfo(movie_).size() > 0) firstFragment_.start();
    return firstFragment_.isValid() && firstFragment_.hasExpired(lengthMs);
  }

  const Case& case_;
  const QElapsedTimer& clock_;
  ProgramOnItsOwnDisplay at_;
  std::unique_ptr<DisplayWindows> windows_;
  Phase phase_ = Phase::gettingThere;
  std::optional<QString> failure_;
  QElapsedTimer clicked_;
  std::optional<WindowPick> pick_;
  bool typed_ = false;
  QString movie_;
  const QString streamKey_ = u"display-loss-%1-%2"_s.arg(QCoreApplication::applicationPid()).arg(++streamKeys);
  QElapsedTimer firstFragment_;
  qint64 recordedSinceFirstFragmentMs_ = 0;
  qint64 startedAt_ = 0;
  qint64 serverEndedAt_ = 0;
  std::optional<qint64> programEndedAt_;
};

class DisplayLossProgramTest : public ProgramFixture {};

TEST_F(DisplayLossProgramTest, whateverItDoesTheProgramFinishesItsFileAndEndsWithinFiveSecondsOfItsDisplay) {
  REQUIRE_TEST_SERVICE("nginx");
  // The cases in turns, so that different ones run beside each other.
  std::deque<const Case*> waiting;
  for (int turn = 0; std::ranges::any_of(cases, [&](const Case& c) { return c.runs > turn; }); ++turn) {
    for (const Case& c : cases)
      if (c.runs > turn) waiting.push_back(&c);
  }
  QElapsedTimer clock;
  clock.start();
  std::vector<std::unique_ptr<CaseRun>> running;
  while (!waiting.empty() || !running.empty()) {
    // None starts while a program's end is awaited: a start takes a while,
    // and that program's end would be seen late.
    const bool awaitingAnEnd = std::ranges::any_of(
        running, [](const auto& run) { return run->phase() == CaseRun::Phase::awaitingTheEnd; });
    if (!awaitingAnEnd && !waiting.empty() && running.size() < programsAtOnce()) {
      auto run = std::make_unique<CaseRun>(*waiting.front(), clock);
      waiting.pop_front();
      ASSERT_TRUE(run->hasDisplay()) << "Xvfb did not start";
      if (!run->start()) GTEST_SKIP() << "no scheduled minute is left today";
      running.push_back(std::move(run));
    }
    for (const auto& run : running) run->step();
    for (auto run = running.begin(); run != running.end();) {
      if ((*run)->phase() != CaseRun::Phase::done) {
        ++run;
        continue;
      }
      SCOPED_TRACE((*run)->is().name);
      (*run)->check();
      run = running.erase(run);
    }
    spinFor(5ms);
  }
}

}  // namespace
