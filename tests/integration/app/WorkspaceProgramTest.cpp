// The program's workspace as a user meets it: the terms accepted by clicks,
// the control bar that appears then, a global shortcut that starts and
// stops a recording from another application, and the panels' order.
#include "KeyPressClient.h"
#include "ProgramKeys.h"
#include "ProgramFixture.h"
#include "ProgramProcess.h"
#include "WorkspaceWindows.h"
#include "display/TestDisplay.h"
#include "media/MediaProbe.h"

#include "model/shortcuts/ShortcutManager.h"
#include "platform/input/x11/KeyCodeTranslation.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class WorkspaceProgramTest : public ProgramFixture {
 protected:
  std::optional<xcb_window_t> waitForControlBar() {
    std::optional<xcb_window_t> bar;
    waitUntil([&] { return (bar = workspace.controlBar()).has_value(); }, startLimit);
    return bar;
  }

  WorkspaceWindows workspace{windows};
};

TEST_F(WorkspaceProgramTest, theTermsAcceptedByClickingBothTicksAndAcceptGiveWayToTheControlBar) {
  ProgramProcess program;
  const auto terms = waitForWindowTitled(termsWindowTitle);
  ASSERT_TRUE(terms) << program.output().toStdString();
  EXPECT_FALSE(workspace.controlBar()) << "no control bar before the terms are accepted";

  // The two ticks and the button sit at fixed distances from the bottom of
  // the window, the ticks' texts at the left, the button at the right. The
  // window fits its height to its texts once shown: measure it settled.
  QRect frame;
  ASSERT_TRUE(waitUntil(
      [&] {
        const QRect before = windows.rootRectOf(*terms);
        spinFor(300ms);
        frame = windows.rootRectOf(*terms);
        return frame == before;
      },
      startLimit));
  const QPoint bottomLeft = frame.bottomLeft();
  ASSERT_TRUE(clickAt(bottomLeft + QPoint(200, -128)));
  ASSERT_TRUE(clickAt(bottomLeft + QPoint(200, -79)));
  ASSERT_TRUE(clickAt(frame.bottomRight() + QPoint(-60, -29)));

  ASSERT_TRUE(waitForControlBar()) << program.output().toStdString();
  EXPECT_FALSE(windows.viewableWindowTitled(termsWindowTitle));
  // Centred on the screen near its bottom.
  const QRect bar = windows.rootRectOf(*workspace.controlBar());
  const QRect screen = windows.rootRectOf(windows.root());
  EXPECT_NEAR(bar.center().x(), screen.center().x(), 2);
  EXPECT_GT(bar.top(), screen.center().y());
}

TEST_F(WorkspaceProgramTest, theDefaultRecordShortcutTypedIntoAnotherClientStartsAndStopsARecording) {
  acceptTermsAndSaveToFolder();
  ProgramProcess program;
  ASSERT_TRUE(waitForControlBar()) << program.output().toStdString();
  KeyPressClient client;
  ASSERT_TRUE(client.isReady());

  const KeyCombo record = ShortcutManager::defaultBindings().at(ShortcutAction::toggleRecord);
  const uint8_t xKey = static_cast<uint8_t>(*KeyCodeTranslation::xKeyCode(record.keyCode));
  const auto receivedPresses = [&] {
    client.poll();
    return std::count_if(client.presses().begin(), client.presses().end(),
                         [&](const KeyPressClient::Press& press) { return press.xKeyCode == xKey; });
  };

  ASSERT_TRUE(xdotool({u"key"_s, xdotoolKeys(record)}));
  const QString movie = waitForNewMovie();
  ASSERT_FALSE(movie.isEmpty()) << program.output().toStdString();
  EXPECT_TRUE(waitUntil([&] { return receivedPresses() == 1; }, startLimit)) << "the focused client keeps the key";
  const qint64 sizeWhileRecording = QFileInfo(movie).size();
  // Let the recording run for a moment, so that it has pictures.
  waitUntil([] { return false; }, 2s);

  ASSERT_TRUE(xdotool({u"key"_s, xdotoolKeys(record)}));
  EXPECT_TRUE(waitUntil([&] { return receivedPresses() == 2; }, startLimit)) << "the focused client keeps the key";
  const std::optional<ProbedMovie> probed = waitForFinishedMovie(movie);
  ASSERT_TRUE(probed) << program.output().toStdString();
  EXPECT_GT(QFileInfo(movie).size(), sizeWhileRecording);
  const ProbedStream* video = probed->first(AVMEDIA_TYPE_VIDEO);
  ASSERT_NE(video, nullptr);
  EXPECT_GT(video->packets, 0);
  EXPECT_GT(probed->duration, 1.0);
  // Nothing plays, yet the sound track runs to the picture's end: a player
  // must not run out of one before the other.
  const ProbedStream* sound = probed->first(AVMEDIA_TYPE_AUDIO);
  ASSERT_NE(sound, nullptr);
  EXPECT_NEAR(sound->start + sound->duration, video->start + video->duration, trackEndsApartAtMost);
  EXPECT_EQ(savedMovies().size(), 1) << "the second press stopped the recording, it did not start another";
  EXPECT_TRUE(program.isRunning());
}

TEST_F(WorkspaceProgramTest, theControlBarStaysAboveTheCaptureOverlaysAndANormalWindowRaisedOverIt) {
  acceptTermsAndSaveToFolder();
  ProgramProcess program;
  const auto bar = waitForControlBar();
  ASSERT_TRUE(bar) << program.output().toStdString();

  ASSERT_FALSE(workspace.captureOverlays().empty());
  TestDisplay display;
  const QRect barRect = windows.rootRectOf(*bar);
  const xcb_window_t other = display.createWindow(barRect.adjusted(-50, -50, 50, 50), 0x336699);
  display.sync();
  for (int raise = 0; raise < 2; ++raise) {
    SCOPED_TRACE(raise);
    if (raise > 0) {
      display.raise(other);
      display.sync();
    }
    EXPECT_TRUE(waitUntil([&] { return windows.isAbove(*bar, other); }, startLimit));
    for (const xcb_window_t overlay : workspace.captureOverlays()) EXPECT_TRUE(windows.isAbove(*bar, overlay));
    for (const xcb_window_t overlay : workspace.captureOverlays()) EXPECT_TRUE(windows.isAbove(overlay, other));
  }
}

TEST_F(WorkspaceProgramTest, whileDrawingTheControlBarStaysAboveTheDrawingWindows) {
  acceptTermsAndSaveToFolder();
  ProgramProcess program;
  const auto bar = waitForControlBar();
  ASSERT_TRUE(bar) << program.output().toStdString();
  const QRect screen = windows.rootRectOf(windows.root());
  // The shown windows that cover the whole screen: capture overlays, and
  // while drawing the canvases and the window that takes the mouse.
  const auto screenCovers = [&](const std::vector<xcb_window_t>& candidates) {
    return std::count_if(candidates.begin(), candidates.end(),
                         [&](xcb_window_t window) { return windows.rootRectOf(window) == screen; });
  };
  const auto coversOnScreen = [&] { return screenCovers(windows.viewableTopLevels()); };
  const auto coversAboveTheBar = [&] { return screenCovers(windows.viewableAbove(*bar)); };
  const auto coversBefore = coversOnScreen();

  // The palette opens with a drawing tool chosen: the drawing windows come up.
  const KeyCombo palette = ShortcutManager::defaultBindings().at(ShortcutAction::toggleDrawingPalette);
  ASSERT_TRUE(xdotool({u"key"_s, xdotoolKeys(palette)}));
  ASSERT_TRUE(waitUntil([&] { return coversOnScreen() > coversBefore; }, startLimit));
  EXPECT_TRUE(waitUntil([&] { return coversAboveTheBar() == 0; }, startLimit)) << coversAboveTheBar();
  EXPECT_TRUE(program.isRunning());
}

}  // namespace
