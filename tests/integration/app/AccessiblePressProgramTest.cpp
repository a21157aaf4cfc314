// The program's controls pressed as a screen reader or voice control
// presses them: by the "Press" action of their accessible objects on the
// accessibility bus, each followed by what its click does.
#include "AccessibilityBus.h"
#include "ProgramFixture.h"
#include "ProgramProcess.h"
#include "WorkspaceWindows.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString application = u"brivora"_s;

class AccessiblePressProgramTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    REQUIRE_TEST_SERVICE("atspi");
    acceptTermsAndSaveToFolder();
    // What a desktop with a screen reader running asks of every Qt program.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  }
  void TearDown() override {
    qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    ProgramFixture::TearDown();
  }
  bool shows(const QString& name) { return bus.shownNamed(application, name).has_value(); }
  void waitForTheBarOnTheBus(ProgramProcess& program) {
    WorkspaceWindows workspace{windows};
    ASSERT_TRUE(waitUntil([&] { return workspace.controlBar().has_value(); }, startLimit))
        << program.output().toStdString();
    ASSERT_TRUE(bus.isConnected());
    ASSERT_TRUE(waitUntil([&] { return shows(u"Record"_s); }, startLimit)) << "the control bar is not on the bus";
  }
  bool showsWindowTitled(const QString& title) { return windows.viewableWindowTitled(title).has_value(); }

  AccessibilityBus bus;
};

TEST_F(AccessiblePressProgramTest, controlsPressedOverTheBusActAsTheirClicks) {
  ProgramProcess program;
  ASSERT_NO_FATAL_FAILURE(waitForTheBarOnTheBus(program));

  const QString settingsTitle = AppBrand::fullName + u" — Settings · Watermark · Shortcuts · Guide"_s;
  struct Case {
    QString control;
    const char* acted;
    std::function<bool()> done;
    // How long the user waits after it before the next press.
    std::chrono::milliseconds then{0};
  };
  const Case cases[] = {
      {u"Annotate"_s, "the annotate drawer opens", [&] { return shows(u"Watermark…"_s); }},
      {u"Setup"_s, "the settings window opens", [&] { return showsWindowTitled(settingsTitle); }},
      {u"Shortcuts"_s, "the shortcuts tab shows", [&] { return shows(u"Reset Defaults"_s); }},
      {u"Schedule"_s, "the scheduler opens",
       [&] { return showsWindowTitled(AppBrand::fullName + u" — Auto-Recording Scheduler"_s); }},
      // Stop shows as the recording starts, a moment before its first
      // picture: a Stop before that would leave no recording to save.
      {u"Record"_s, "a recording runs", [&] { return shows(u"Stop"_s); }, std::chrono::seconds(1)},
      {u"Stop"_s, "the recording ends in its file",
       [&] {
         return shows(u"Record"_s) && savedMovies().size() == 1;
       }},
      {u"한글"_s, "the language switches",
       [&] { return showsWindowTitled(AppBrand::fullName + u" — 환경설정 · 워터마크 · 단축키 · 설명서"_s); }},
  };
  for (const Case& c : cases) {
    const std::optional<AccessibilityBus::Node> control = bus.shownNamed(application, c.control);
    ASSERT_TRUE(control) << c.control.toStdString() << " is not on the bus";
    EXPECT_EQ(bus.act(*control, u"Press"_s), std::optional(true)) << c.control.toStdString();
    EXPECT_TRUE(waitUntil(c.done, startLimit)) << c.control.toStdString() << ": " << c.acted;
    waitUntil([] { return false; }, c.then);
  }
  EXPECT_TRUE(program.isRunning()) << program.output().toStdString();
}

// A Press whose click opens a modal dialog answers at once: an assistive
// tool waits on that answer and says nothing meanwhile, so its user would
// not hear of the dialog the Press opened. The folder chooser goes with
// Escape, the quit question during a recording with its cancel button; the
// program goes on after each.
TEST_F(AccessiblePressProgramTest, aPressThatOpensADialogAnswersWhileTheDialogShows) {
  ProgramProcess program;
  ASSERT_NO_FATAL_FAILURE(waitForTheBarOnTheBus(program));
  const auto press = [&](const QString& name, std::chrono::milliseconds answerLimit, const QString& within = {}) {
    const std::optional<AccessibilityBus::Node> control = bus.shownNamed(application, name, within);
    return control ? bus.act(*control, u"Press"_s, answerLimit) : std::nullopt;
  };
  // An answer within this tells the tool at once what its Press did.
  constexpr std::chrono::milliseconds promptly{1000};

  ASSERT_EQ(press(u"Setup"_s, startLimit), std::optional(true));
  ASSERT_TRUE(waitUntil([&] { return shows(u"Save & Naming"_s); }, startLimit)) << "the settings did not open";
  ASSERT_EQ(press(u"Save & Naming"_s, startLimit), std::optional(true));
  ASSERT_TRUE(waitUntil([&] { return shows(u"Choose Folder…"_s); }, startLimit)) << "no Save & Naming tab";
  EXPECT_EQ(press(u"Choose Folder…"_s, promptly), std::optional(true)) << "no answer while the folder dialog shows";
  const QString chooserTitle = u"Choose the folder where recordings and screenshots are saved."_s;
  const std::optional<xcb_window_t> chooser = waitForWindowTitled(chooserTitle);
  ASSERT_TRUE(chooser) << "the folder dialog did not open";
  ASSERT_TRUE(waitUntil([&] { return windows.hasKeyboard(*chooser); }, startLimit)) << "the dialog has no keyboard";
  ASSERT_TRUE(xdotool({u"key"_s, u"Escape"_s}));
  EXPECT_TRUE(waitUntil([&] { return !showsWindowTitled(chooserTitle); }, startLimit)) << "the dialog stays after Escape";

  ASSERT_EQ(press(u"Record"_s, startLimit), std::optional(true));
  ASSERT_TRUE(waitUntil([&] { return shows(u"Stop"_s); }, startLimit)) << "the recording did not start";
  QElapsedTimer recording;
  recording.start();
  const QString question = u"Save active recording before quitting?"_s;
  EXPECT_EQ(press(u"Quit"_s, promptly), std::optional(true)) << "no answer while the quit question shows";
  ASSERT_TRUE(waitUntil([&] { return shows(question); }, startLimit)) << "the quit question did not show";
  // The question goes by the program's name.
  ASSERT_EQ(press(u"Cancel"_s, startLimit, AppBrand::fullName), std::optional(true));
  EXPECT_TRUE(waitUntil([&] { return !shows(question); }, startLimit)) << "the question stays after Cancel";
  // Long enough after the answer that a recording it had stopped would be
  // seconds short of the time until Stop.
  constexpr std::chrono::seconds goesOn{3};
  waitUntil([] { return false; }, goesOn);

  const double recorded = static_cast<double>(recording.elapsed()) / 1000;
  ASSERT_EQ(press(u"Stop"_s, startLimit), std::optional(true));
  const QString movie = waitForNewMovie();
  ASSERT_FALSE(movie.isEmpty()) << "the recording was not saved";
  const std::optional<ProbedMovie> saved = waitForFinishedMovie(movie);
  ASSERT_TRUE(saved) << "the recording did not finish";
  EXPECT_GT(saved->duration, recorded - 1) << "the cancelled quit ended the recording";
  EXPECT_TRUE(program.isRunning()) << program.output().toStdString();
}

}  // namespace
