// The program's floating panels under a window manager: a normal window the
// user clicks to the front does not cover the control bar.
#include "ProgramFixture.h"
#include "ProgramKeys.h"
#include "ProgramProcess.h"
#include "WorkspaceWindows.h"
#include "display/TestDisplay.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The top-level window (or frame) that takes a click at `point`.
xcb_window_t windowTakingClicksAt(const QPoint& point) {
  xdotool({u"mousemove"_s, QString::number(point.x()), QString::number(point.y())});
  QProcess query;
  query.start(u"xdotool"_s, {u"getmouselocation"_s, u"--shell"_s});
  query.waitForFinished();
  for (const QString& line : QString::fromLatin1(query.readAllStandardOutput()).split(u'\n')) {
    if (line.startsWith(u"WINDOW="_s)) return static_cast<xcb_window_t>(line.mid(7).toULong());
  }
  return XCB_NONE;
}

xcb_window_t activeWindow() {
  QProcess query;
  query.start(u"xdotool"_s, {u"getactivewindow"_s});
  query.waitForFinished();
  return static_cast<xcb_window_t>(query.readAllStandardOutput().trimmed().toULong());
}

// The window manager of the test, ended with it.
struct WindowManager {
  WindowManager() {
    process.setProgram(u"openbox"_s);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
  }
  ~WindowManager() {
    process.terminate();
    if (!process.waitForFinished(5000)) process.kill();
  }
  QProcess process;
};

// Each test runs under its own window manager and starts the program with
// the terms accepted.
class WindowManagerProgramTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    manager_ = std::make_unique<WindowManager>();
    ASSERT_TRUE(manager_->process.waitForStarted());
  }
  void TearDown() override {
    program.reset();
    manager_.reset();
    ProgramFixture::TearDown();
  }

  // Starts the program; its control bar once shown.
  std::optional<xcb_window_t> startProgram() {
    writeSettings([&](SettingsStore& settings) { settings.setBool(u"Brivora.eulaAccepted.v2"_s, true); });
    program = std::make_unique<ProgramProcess>();
    std::optional<xcb_window_t> bar;
    waitUntil([&] { return (bar = workspace.controlBar()).has_value(); }, startLimit);
    return bar;
  }
  QString programOutput() { return program ? program->output() : QString(); }

  std::unique_ptr<ProgramProcess> program;
  WorkspaceWindows workspace{windows};

 private:
  std::unique_ptr<WindowManager> manager_;
};

TEST_F(WindowManagerProgramTest, aNormalWindowClickedToTheFrontStaysBelowTheControlBar) {
  TestDisplay display;
  // Managed once the window manager has put it in a frame of its own.
  const xcb_window_t other = display.createWindow({300, 700, 1300, 360}, 0x336699);
  ASSERT_TRUE(waitUntil([&] { return display.parentOf(other) != windows.root(); }, startLimit));

  const auto bar = startProgram();
  ASSERT_TRUE(bar) << programOutput().toStdString();
  ASSERT_TRUE(waitUntil([&] { return windows.isAbove(*bar, other); }, startLimit));

  // A click on a part of the window that neither the bar nor the capture
  // area's grab strips cover raises it.
  const QRect barRect = windows.rootRectOf(*bar);
  const QPoint click = display.rootRectOf(other).topLeft() + QPoint(100, 20);
  ASSERT_FALSE(barRect.contains(click));
  ASSERT_TRUE(clickAt(click));
  // The window manager has handled the click once the window is active.
  ASSERT_TRUE(waitUntil([&] { return activeWindow() == other; }, startLimit));

  EXPECT_TRUE(waitUntil([&] { return windows.isAbove(*bar, other); }, startLimit)) << programOutput().toStdString();
  EXPECT_TRUE(workspace.controlBar());
  // The capture area's overlay too: it bypasses the window manager.
  const auto overlays = workspace.captureOverlays();
  ASSERT_EQ(overlays.size(), 1u);
  EXPECT_TRUE(waitUntil([&] { return windows.isAbove(overlays[0], other) && windows.isAbove(*bar, overlays[0]); },
                        startLimit));
}

TEST_F(WindowManagerProgramTest, whileDrawingTheControlBarStillTakesItsClicks) {
  const auto bar = startProgram();
  ASSERT_TRUE(bar) << programOutput().toStdString();
  const QPoint barCentre = windows.rootRectOf(*bar).center();
  const auto barTakesTheClick = [&] { return windowTakingClicksAt(barCentre) == windows.topLevelOf(*bar); };
  ASSERT_TRUE(waitUntil(barTakesTheClick, startLimit));

  // The palette opens with a drawing tool chosen: a window over every screen
  // takes the mouse for drawing, everywhere but on the panels.
  const size_t shownBefore = windows.viewableTopLevels().size();
  ASSERT_TRUE(xdotool({u"key"_s, u"alt+d"_s}));  // the default drawing-palette shortcut
  ASSERT_TRUE(waitUntil([&] { return windows.viewableTopLevels().size() > shownBefore; }, startLimit));
  spinFor(std::chrono::milliseconds(500));
  EXPECT_TRUE(waitUntil(barTakesTheClick, startLimit));
}

TEST_F(WindowManagerProgramTest, theAreasGrabStripsNeverTakeTheControlBarsClicks) {
  const auto bar = startProgram();
  ASSERT_TRUE(bar) << programOutput().toStdString();
  const QPoint barCentre = windows.rootRectOf(*bar).center();
  const auto stripAt = [&](const QPoint& point) {
    for (const xcb_window_t window : windows.viewableTopLevels()) {
      if (windows.isInputOnly(window) && windows.rootRectOf(window).contains(point)) return true;
    }
    return false;
  };

  // The area's bottom edge, dragged through the middle of the bar.
  const QPoint edge(barCentre.x(), 900);
  ASSERT_TRUE(waitUntil([&] { return stripAt(edge); }, startLimit));
  ASSERT_TRUE(xdotool({u"mousemove"_s, QString::number(edge.x()), QString::number(edge.y()), u"mousedown"_s, u"1"_s,
                       u"mousemove"_s, QString::number(edge.x()), QString::number(edge.y() + 40), u"mousemove"_s,
                       QString::number(barCentre.x()), QString::number(barCentre.y()), u"mouseup"_s, u"1"_s}));
  ASSERT_TRUE(waitUntil([&] { return stripAt(barCentre) && !stripAt(edge); }, startLimit));

  const auto barTakesTheClick = [&] { return windowTakingClicksAt(barCentre) == windows.topLevelOf(*bar); };
  EXPECT_TRUE(waitUntil(barTakesTheClick, startLimit));
  // And keeps them once the window manager has settled what it was asked.
  spinFor(std::chrono::seconds(1));
  EXPECT_TRUE(barTakesTheClick());
}

}  // namespace
