/*
 * Integration tests of the X11 capture service with Openbox running as window manager on the test
 * display. The fixture starts openbox as a child process, and `managedWindow` creates a
 * solid-coloured window through TestDisplay and waits until openbox has reparented it into a frame
 * and it is viewable. The tests check three things: the listing reports the client window with its
 * own geometry and not its frame; excluding a window also removes its frame's title bar from a
 * display capture; and a window capture of a covered window still yields that window's own pixels.
 * TearDown stops openbox, which returns its windows to the root.
 */
#include "CaptureTestSupport.h"
#include "IsolatedEnvironment.h"
#include "TestDisplay.h"

#include "core/SerialQueue.h"
#include "platform/display/x11/capture/XcbScreenCaptureService.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Solid fill colours given to createWindow and later compared with captured pixels by isFilledWith
// and countOtherThan.
constexpr uint32_t teal = 0x109090;
constexpr uint32_t purple = 0x901090;

// Openbox as the window manager: it reparents every client into a frame with
// a title bar.
struct WithWindowManager : ::testing::Test {
  void SetUp() override {
    REQUIRE_TEST_SERVICE("xvfb");
    // A missing openbox skips the test rather than failing it, since no framing could then happen.
    if (QStandardPaths::findExecutable(u"openbox"_s).isEmpty()) GTEST_SKIP() << "openbox is not installed";
    ASSERT_TRUE(x.isConnected());
    openbox.setProgram(u"openbox"_s);
    // Openbox's own output is discarded so it does not mix with the test's output.
    openbox.setStandardOutputFile(QProcess::nullDevice());
    openbox.setStandardErrorFile(QProcess::nullDevice());
    openbox.start();
    ASSERT_TRUE(openbox.waitForStarted());
  }

  void TearDown() override {
    // Openbox hands the windows back to the root as it exits.
    openbox.terminate();
    // If openbox has not exited after 5000 ms it is killed, so no window manager outlives the
    // test.
    if (!openbox.waitForFinished(5000)) openbox.kill();
  }

  // A window that the window manager has framed and shown.
  xcb_window_t managedWindow(const QRect& rect, uint32_t rgb) {
    const xcb_window_t window = x.createWindow(rect, rgb);
    // Polls up to 250 times, 20 ms apart, so about five seconds. It stops once the window's top
    // level is no longer the window itself, meaning it has been reparented into a frame, and the
    // window is viewable.
    for (int tries = 0; tries < 250; ++tries) {
      if (x.topLevelOf(window) != window && x.isViewable(window)) return window;
      std::this_thread::sleep_for(20ms);
    }
    // On timeout the test is marked failed but goes on with the window as it is, so the later
    // checks report their own failures.
    ADD_FAILURE() << "openbox did not frame window " << window;
    return window;
  }

  TestDisplay x;
  QProcess openbox;
  XcbScreenCaptureService service;
};

TEST_F(WithWindowManager, theClientWindowIsListedWithItsOwnGeometry) {
  REQUIRE_TEST_SERVICE("xvfb");
  const xcb_window_t client = managedWindow(QRect(300, 300, 400, 250), teal);
  // The title, application name and pid 5151 set here are the values checked against the listing
  // below.
  x.describe(client, u"Managed"_s, u"ManagedApp"_s, u"managed-app"_s, 5151);
  const xcb_window_t frame = x.topLevelOf(client);
  QString error;

  // On failure this returns an empty optional and fills `error`, which the assertion prints.
  const std::optional<ShareableContent> content = service.shareableContent(error);

  ASSERT_TRUE(content) << error.toStdString();
  const auto listed = [&](xcb_window_t id) {
    return std::find_if(content->windows.begin(), content->windows.end(),
                        [id](const WindowInfo& window) { return window.windowID == id; });
  };
  ASSERT_NE(listed(client), content->windows.end());
  // The frame openbox wrapped around the client must not appear as an entry of its own.
  EXPECT_EQ(listed(frame), content->windows.end());
  EXPECT_EQ(listed(client)->title, u"Managed"_s);
  EXPECT_EQ(listed(client)->appName, u"ManagedApp"_s);
  EXPECT_EQ(listed(client)->ownerPID, 5151);
  // The listed rectangle is the client's, in root coordinates, so the title bar is not included
  // and the size stays the 400x250 asked for.
  EXPECT_EQ(listed(client)->frame, QRectF(x.rootRectOf(client)));
  EXPECT_EQ(listed(client)->frame.size(), QSizeF(400, 250));
  EXPECT_TRUE(listed(client)->isOnScreen);
}

TEST_F(WithWindowManager, anExcludedWindowIsLeftOutWithItsFrame) {
  REQUIRE_TEST_SERVICE("xvfb");
  // A larger teal window lies under the purple one, so anything removed from the picture shows
  // teal instead.
  managedWindow(QRect(200, 200, 700, 500), teal);
  const xcb_window_t excluded = managedWindow(QRect(400, 400, 200, 100), purple);
  // The outer rectangle of the frame includes the title bar, so it is taller than the client's 100
  // pixels, as the next line demands.
  const QRect frame = x.outerRectOf(x.topLevelOf(excluded));
  ASSERT_GT(frame.height(), 100);
  std::optional<uint32_t> display = firstDisplayID(service);
  ASSERT_TRUE(display);
  CaptureFilter filter;
  filter.displayID = *display;
  QString error;
  // A baseline capture of the same region, with nothing excluded.
  const PixelBufferRef withFrame = service.captureImage(filter, nativeConfiguration(frame), error);
  filter.excludedWindows = {excluded};

  const PixelBufferRef image = service.captureImage(filter, nativeConfiguration(frame), error);

  ASSERT_TRUE(withFrame && image) << error.toStdString();
  // The title bar and the window itself, on screen; neither in the picture.
  const QRect whole(QPoint(0, 0), frame.size());
  // 200*100 is the purple client's own area, so a count above it shows that the frame's decoration
  // is in the picture too.
  EXPECT_GT(countOtherThan(*withFrame, whole, teal), 200 * 100);
  // With the client excluded, the whole frame rectangle, title bar included, shows the teal window
  // beneath.
  EXPECT_TRUE(isFilledWith(*image, whole, teal));
}

TEST_F(WithWindowManager, aCoveredManagedWindowGivesItsOwnPicture) {
  REQUIRE_TEST_SERVICE("xvfb");
  const xcb_window_t recorded = managedWindow(QRect(200, 200, 400, 300), teal);
  const xcb_window_t cover = managedWindow(QRect(250, 250, 300, 200), purple);
  // Without this overlap the test would pass however the capture worked.
  ASSERT_TRUE(x.rootRectOf(recorded).intersects(x.rootRectOf(cover)));
  CaptureFilter filter;
  filter.kind = CaptureFilter::Kind::window;
  filter.windowID = recorded;
  CaptureConfiguration configuration = nativeConfiguration(QRect(0, 0, 400, 300));
  // With no source rectangle, only the window bounds the capture, and the 400x300 picture is
  // checked whole.
  configuration.sourceRect.reset();
  QString error;

  const PixelBufferRef image = service.captureImage(filter, configuration, error);

  ASSERT_TRUE(image) << error.toStdString();
  // All teal although the purple window covers part of it: the pixels come from the recorded
  // window, not from what the screen shows there.
  EXPECT_TRUE(isFilledWith(*image, QRect(0, 0, 400, 300), teal));
}

}  // namespace
