/*
 * Checks the display and window list that XcbScreenCaptureService::shareableContent reports on the
 * Xvfb test display. Expected are one 1920x1080 display and windows front-most first, carrying
 * titles, class names and PIDs from their properties. Each window also carries whether it is
 * mapped and a layer taken from window-type and state atoms. Windows in OwnWindowRegistry get this
 * process's pid, and without DISPLAY an error names it. Windows come from a TestDisplay that
 * destroys them with itself, and each list is read fresh through currentContent.
 */
#include "IsolatedEnvironment.h"
#include "TestDisplay.h"

#include "platform/display/OwnWindowRegistry.h"
#include "platform/display/x11/capture/XcbScreenCaptureService.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Returns a pointer into content.windows, valid only while that content lives, or nullptr when no
// window has the id.
const WindowInfo* findWindow(const ShareableContent& content, uint32_t id) {
  const auto found = std::find_if(content.windows.begin(), content.windows.end(),
                                  [id](const WindowInfo& window) { return window.windowID == id; });
  return found == content.windows.end() ? nullptr : &*found;
}

// The index in the front-most-first list; it means something only when the id is found, which the
// callers assert first.
ptrdiff_t positionOf(const ShareableContent& content, uint32_t id) {
  return findWindow(content, id) - content.windows.data();
}

// A failed query records a test failure but still returns an empty content, so later lookups find
// nothing rather than crashing.
ShareableContent currentContent() {
  XcbScreenCaptureService service;
  QString error;
  std::optional<ShareableContent> content = service.shareableContent(error);
  EXPECT_TRUE(content) << error.toStdString();
  return content.value_or(ShareableContent{});
}

TEST(ShareableContent, listsTheDisplayAndTheWindowsFrontMostFirst) {
  REQUIRE_TEST_SERVICE("xvfb");
  TestDisplay x;
  ASSERT_TRUE(x.isConnected());
  // With no window manager running, the window created later (front) is stacked over this one.
  const xcb_window_t back = x.createWindow(QRect(100, 120, 300, 200), 0x203040);
  x.describe(back, u"Back window"_s, u"BackApp"_s, u"back-app"_s, 4242);
  const xcb_window_t front = x.createWindow(QRect(150, 170, 320, 240), 0x405060);
  // The expected title can only match the UTF-8 _NET_WM_NAME, since the Latin-1 WM_NAME copy
  // cannot hold these characters.
  x.describe(front, u"앞 창 ✓"_s, u"FrontApp"_s, u"front-app"_s, 4343);

  const ShareableContent content = currentContent();

  ASSERT_EQ(content.displays.size(), 1u);
  EXPECT_NE(content.displays[0].displayID, 0u);
  EXPECT_EQ(content.displays[0].frame, QRectF(0, 0, 1920, 1080));
  EXPECT_EQ(content.displays[0].scaleFactor, 1.0);

  const WindowInfo* backInfo = findWindow(content, back);
  const WindowInfo* frontInfo = findWindow(content, front);
  ASSERT_TRUE(backInfo && frontInfo);
  // A smaller index means nearer the front.
  EXPECT_LT(positionOf(content, front), positionOf(content, back));
  EXPECT_EQ(frontInfo->title, u"앞 창 ✓"_s);
  EXPECT_EQ(frontInfo->appName, u"FrontApp"_s);
  EXPECT_EQ(frontInfo->applicationId, u"front-app"_s);
  EXPECT_EQ(frontInfo->ownerPID, 4343);
  EXPECT_EQ(frontInfo->frame, QRectF(150, 170, 320, 240));
  EXPECT_TRUE(frontInfo->isOnScreen);
  EXPECT_EQ(frontInfo->layer, 0);
  EXPECT_EQ(backInfo->title, u"Back window"_s);
  EXPECT_EQ(backInfo->ownerPID, 4242);

  // Raising puts back above front, so a fresh query must flip the order.
  x.raise(back);
  const ShareableContent restacked = currentContent();
  EXPECT_LT(positionOf(restacked, back), positionOf(restacked, front));
}

TEST(ShareableContent, anUnmappedWindowIsListedAsNotOnScreen) {
  REQUIRE_TEST_SERVICE("xvfb");
  TestDisplay x;
  ASSERT_TRUE(x.isConnected());
  const xcb_window_t hidden = x.createWindow(QRect(200, 200, 100, 100), 0x102030, false);
  // nullopt leaves _NET_WM_PID unset, which is expected to read as ownerPID 0.
  x.describe(hidden, u"Hidden"_s, u"HiddenApp"_s, u"hidden"_s, std::nullopt);

  const ShareableContent content = currentContent();

  const WindowInfo* info = findWindow(content, hidden);
  ASSERT_TRUE(info);
  EXPECT_FALSE(info->isOnScreen);
  EXPECT_EQ(info->ownerPID, 0);
  EXPECT_EQ(info->title, u"Hidden"_s);
}

TEST(ShareableContent, ourOwnWindowGetsOurPidWithoutNetWmPid) {
  REQUIRE_TEST_SERVICE("xvfb");
  TestDisplay x;
  ASSERT_TRUE(x.isConnected());
  const xcb_window_t ours = x.createWindow(QRect(300, 300, 80, 60), 0x304050);
  OwnWindowRegistry::shared().add(ours);

  const ShareableContent content = currentContent();
  // Removed before any assertion, so a failing ASSERT cannot leave the window in the shared
  // registry for other tests.
  OwnWindowRegistry::shared().remove(ours);

  const WindowInfo* info = findWindow(content, ours);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->ownerPID, getpid());
}

TEST(ShareableContent, panelsAreAboveNormalWindowsAndTheDesktopBelow) {
  REQUIRE_TEST_SERVICE("xvfb");
  TestDisplay x;
  ASSERT_TRUE(x.isConnected());
  const xcb_window_t above = x.createWindow(QRect(400, 300, 80, 60), 0x506070);
  const xcb_window_t dock = x.createWindow(QRect(500, 300, 80, 60), 0x607080);
  const xcb_window_t desktop = x.createWindow(QRect(0, 0, 640, 480), 0x708090);
  // Expected layers: 1 for the above state and for a dock, -1 for a desktop, 0 for a plain window
  // as in the first test.
  x.setAtoms(above, "_NET_WM_STATE", {"_NET_WM_STATE_ABOVE"});
  x.setAtoms(dock, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DOCK"});
  x.setAtoms(desktop, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DESKTOP"});

  const ShareableContent content = currentContent();

  ASSERT_TRUE(findWindow(content, above) && findWindow(content, dock) && findWindow(content, desktop));
  EXPECT_EQ(findWindow(content, above)->layer, 1);
  EXPECT_EQ(findWindow(content, dock)->layer, 1);
  EXPECT_EQ(findWindow(content, desktop)->layer, -1);
}

TEST(ShareableContent, withoutADisplayThereIsAReason) {
  REQUIRE_TEST_SERVICE("xvfb");
  // Kept so it is restored right after the call, before an expectation could end the test early.
  const QByteArray display = qgetenv("DISPLAY");
  qunsetenv("DISPLAY");
  XcbScreenCaptureService service;
  QString error;

  const std::optional<ShareableContent> content = service.shareableContent(error);
  qputenv("DISPLAY", display);

  EXPECT_FALSE(content);
  EXPECT_TRUE(error.contains(u"DISPLAY"_s)) << error.toStdString();
}

}  // namespace
