// Picking a window of another program on a real X server: the window list
// and the pointer position as the model receives them.
#include "IsolatedEnvironment.h"
#include "display/TestDisplay.h"

#include "model/capture/WindowUnderPointer.h"
#include "platform/display/OwnWindowRegistry.h"
#include "platform/display/x11/XcbPointerLocation.h"
#include "platform/display/x11/capture/XcbScreenCaptureService.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Any pid other than the test process's own, so a window described with it counts as another
// program's rather than ours.
constexpr int32_t otherPID = 4242;

class WindowPicking : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_TEST_SERVICE("xvfb");
    ASSERT_TRUE(x.isConnected());
  }

  // Creates a filled window at `rect` and describes it with the title, app name "Editor", id
  // "editor" and `pid`; passing std::nullopt leaves the pid out, so only the own-window registry
  // can mark it as ours.
  xcb_window_t window(const QRect& rect, const QString& title, std::optional<int32_t> pid = otherPID) {
    const xcb_window_t id = x.createWindow(rect, 0x305070);
    x.describe(id, title, u"Editor"_s, u"editor"_s, pid);
    return id;
  }

  // What the pointer at that root position would pick.
  std::optional<WindowCandidate> pickAt(const QPoint& point) {
    // The real pointer is warped first and read back through XcbPointerLocation, so each pick also
    // checks the location service; the EXPECT_EQ fails the test if the position read back differs.
    x.warpPointer(point.x(), point.y());
    const std::optional<QPointF> pointer = XcbPointerLocation().currentLocation();
    EXPECT_EQ(pointer, QPointF(point));
    QString error;
    // The window list is fetched anew for every pick, so a stacking change such as `raise` shows
    // in the next call.
    const std::optional<ShareableContent> content = XcbScreenCaptureService().shareableContent(error);
    EXPECT_TRUE(content) << error.toStdString();
    // Returns nothing when either read failed; the EXPECTs above have already marked the test
    // failed.
    if (!content || !pointer) return std::nullopt;
    // Both our pid and the registry's windows are passed, so both ways of recognising our own
    // windows take part in the pick.
    return pickableWindowAt(content->windows, *pointer, static_cast<int32_t>(getpid()),
                            OwnWindowRegistry::shared().windows());
  }

  // Keeps only the window id, with nothing staying nothing, so a pick compares directly with an
  // xcb_window_t.
  static std::optional<uint32_t> idOf(const std::optional<WindowCandidate>& candidate) {
    return candidate ? std::optional(candidate->windowID) : std::nullopt;
  }

  TestDisplay x;
};

// At (400, 300) both windows overlap: Back spans 100–700 by 100–500, Front 300–900 by 200–600.
// Front was created last and is on top until `raise(back)`.
TEST_F(WindowPicking, theFrontMostWindowUnderThePointerIsHovered) {
  const xcb_window_t back = window(QRect(100, 100, 600, 400), u"Back"_s);
  const xcb_window_t front = window(QRect(300, 200, 600, 400), u"Front"_s);

  const auto picked = pickAt(QPoint(400, 300));
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->windowID, front);
  EXPECT_EQ(picked->ownerPID, otherPID);
  EXPECT_EQ(picked->appName, u"Editor"_s);
  EXPECT_EQ(picked->applicationId, u"editor"_s);
  EXPECT_EQ(picked->windowTitle, u"Front"_s);
  EXPECT_EQ(picked->frame, QRectF(300, 200, 600, 400));

  x.raise(back);
  EXPECT_EQ(idOf(pickAt(QPoint(400, 300))), back);
}

// (250, 250) lies in Narrow, 119 wide, and (450, 250) in Low, 89 high; both sit above Behind, yet
// each pick must fall through to Behind.
TEST_F(WindowPicking, windowsSmallerThanTheMinimumAreSkipped) {
  const xcb_window_t behind = window(QRect(100, 100, 600, 400), u"Behind"_s);
  window(QRect(200, 200, 119, 300), u"Narrow"_s);
  window(QRect(400, 200, 300, 89), u"Low"_s);

  EXPECT_EQ(idOf(pickAt(QPoint(250, 250))), behind);
  EXPECT_EQ(idOf(pickAt(QPoint(450, 250))), behind);
}

TEST_F(WindowPicking, ourOwnWindowsAreSkipped) {
  const xcb_window_t behind = window(QRect(100, 100, 600, 400), u"Behind"_s);
  window(QRect(150, 150, 300, 200), u"Ours by pid"_s, static_cast<int32_t>(getpid()));
  // No pid, so only the registry entry below makes this window ours.
  const xcb_window_t registered = window(QRect(500, 150, 300, 200), u"Ours without pid"_s, std::nullopt);
  OwnWindowRegistry::shared().add(registered);

  EXPECT_EQ(idOf(pickAt(QPoint(200, 200))), behind);
  EXPECT_EQ(idOf(pickAt(QPoint(550, 200))), behind);
  // The registry is process-wide through `shared()`, so the entry is removed to keep it out of
  // later tests.
  OwnWindowRegistry::shared().remove(registered);
}

TEST_F(WindowPicking, movingWithinOneWindowFindsTheSameCandidate) {
  window(QRect(100, 100, 600, 400), u"Notes"_s);

  // Opposite corners of the same 600 by 400 window.
  const auto first = pickAt(QPoint(150, 150));
  const auto second = pickAt(QPoint(650, 450));

  ASSERT_TRUE(first);
  EXPECT_EQ(first, second) << "an equal candidate is not published again";
}

TEST_F(WindowPicking, theDesktopGivesNone) {
  window(QRect(100, 100, 600, 400), u"Notes"_s);

  // (1500, 900) lies outside every created window.
  EXPECT_FALSE(pickAt(QPoint(1500, 900)));
}

}  // namespace
