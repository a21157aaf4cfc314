/*
 * Drives the floating webcam bubble on a real X display with the test-pattern camera. It checks
 * the window flags and _NET_WM_STATE entries, the corner placement, dragging, the rebuild after
 * hiding, and the pixels the bubble puts on screen. The helpers query the X server over Qt's own
 * connection and grab the screen. The fixture owns the camera manager and the bubble controller.
 * Each test calls setVisible and then waits in shownAt until the window is exposed where its
 * corner puts it, and TearDown hides the bubble again.
 */
#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"
#include "TestPatternColours.h"
#include "capture/webcam/FloatingWebcamBubbleController.h"
#include "capture/webcam/WebcamCaptureManager.h"
#include "platform/camera/ffmpeg/TestPatternCamera.h"
#include "platform/display/OwnWindowRegistry.h"
#include "platform/display/x11/XcbReply.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace TestPatternColours;
using namespace Qt::StringLiterals;

// The bubble is a real X window: use the test display when there is one.
// This runs before the test main, which otherwise picks the offscreen
// platform.
const bool onTestDisplay = [] {
  // As a namespace-scope initialiser this runs before the application object exists, which is when
  // Qt picks its platform plugin.
  if (!qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");
  return true;
}();

// The bubble's side in pixels, used both for the size and mask checks and for the corner
// arithmetic.
constexpr int side = 138;

xcb_connection_t* connection() {
  // Borrows the application's X connection, which exists only under the xcb platform that SetUp
  // asserts.
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// Where the X server has the window, in root coordinates.
QPoint serverPosition(const QWindow& window) {
  xcb_connection_t* c = connection();
  const auto id = static_cast<xcb_window_t>(window.winId());
  // The first screen's root window, the frame that root coordinates refer to.
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  // Translating the window's origin into the root gives the position as the server holds it,
  // independent of what Qt's QWindow reports.
  const auto reply = replyTo(xcb_translate_coordinates_reply, c, xcb_translate_coordinates(c, id, root, 0, 0));
  // A failed reply gives (-1, -1), which matches no expected corner, so shownAt keeps polling
  // instead of passing.
  return reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint(-1, -1);
}

bool hasNetWmState(const QWindow& window, const char* stateName) {
  xcb_connection_t* c = connection();
  // Both atoms are interned with only_if_exists set to 0, so the lookups return an atom even if
  // the server did not know the name yet.
  const auto atomReply = replyTo(xcb_intern_atom_reply, c,
                                 xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(stateName)), stateName));
  const auto stateReply =
      replyTo(xcb_intern_atom_reply, c, xcb_intern_atom(c, 0, std::strlen("_NET_WM_STATE"), "_NET_WM_STATE"));
  if (!atomReply || !stateReply) return false;
  // Reads at most 64 atoms of the window's _NET_WM_STATE list.
  const auto property = replyTo(xcb_get_property_reply, c,
                                xcb_get_property(c, 0, static_cast<xcb_window_t>(window.winId()), stateReply->atom,
                                                 XCB_ATOM_ATOM, 0, 64));
  // The state is a list of 32-bit atoms. A missing property or any other format counts as the
  // state being absent.
  if (!property || property->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(property.get()));
  // The value length is in bytes, and dividing by 4 gives the number of atoms.
  const int count = xcb_get_property_value_length(property.get()) / 4;
  return std::find(atoms, atoms + count, atomReply->atom) != atoms + count;
}

// What the screen shows where the bubble is.
QImage screenPixels(const QRect& rect) {
  // Window 0 grabs the screen itself, so the image shows everything composited at that spot, the
  // bubble included.
  return QGuiApplication::primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
}

// The corner rectangle on the test display, whose visible area is the whole
// screen (no panels).
QPoint expectedTopLeft(WebcamCorner corner) {
  // Uses the available area, which on this display is the whole screen.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const bool right = corner == WebcamCorner::bottomRight || corner == WebcamCorner::topRight;
  const bool bottom = corner == WebcamCorner::bottomRight || corner == WebcamCorner::bottomLeft;
  // Margins of 26 at the sides, 54 at the top and 96 at the bottom, and right() + 1 turns the
  // inclusive edge into a width. For example, on a 1920 by 1080 screen bottomRight gives (1920 −
  // 26 − 138, 1080 − 96 − 138) = (1756, 846).
  return {right ? screen.right() + 1 - 26 - side : screen.left() + 26,
          bottom ? screen.bottom() + 1 - 96 - side : screen.top() + 54};
}

class WebcamBubbleTest : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    // Without the test X server the test ends here, before any bubble is made.
    REQUIRE_TEST_SERVICE("xvfb");
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  }
  void TearDown() override {
    // Hides whatever the test left shown, so no bubble window carries over into the next test.
    bubble.setVisible(false, WebcamCorner::bottomRight, camera);
    IsolatedEnvironment::TearDown();
  }

  // Polls until the bubble's window exists, is exposed, and has its server-side origin at the
  // corner's spot, for up to cameraLimit.
  bool shownAt(WebcamCorner corner) {
    return spinUntil(
        [&] {
          const QWindow* window = bubble.window();
          return window && window->isExposed() && serverPosition(*window) == expectedTopLeft(corner);
        },
        cameraLimit);
  }

  // The test-pattern camera stands in for hardware, so frames arrive on any machine.
  WebcamCaptureManager camera{std::make_unique<TestPatternCamera>()};
  FloatingWebcamBubbleController bubble;
};

TEST_F(WebcamBubbleTest, isARoundFloatingPanelOfOursOnEveryWorkspace) {
  bubble.setVisible(true, WebcamCorner::bottomRight, camera);
  ASSERT_TRUE(shownAt(WebcamCorner::bottomRight));
  const QWindow& window = *bubble.window();
  const Qt::WindowFlags flags = window.flags();
  for (const Qt::WindowType flag :
       {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus}) {
    EXPECT_TRUE(flags.testFlag(flag)) << "flag " << std::hex << flag;
  }
  EXPECT_EQ(window.size(), QSize(side, side));
  // The mask is the ellipse inscribed in the square, which is a circle of diameter 138.
  EXPECT_EQ(window.mask(), QRegion(0, 0, side, side, QRegion::Ellipse));
  EXPECT_TRUE(hasNetWmState(window, "_NET_WM_STATE_STICKY"));
  EXPECT_TRUE(hasNetWmState(window, "_NET_WM_STATE_ABOVE"));
  // The native id must be registered among the program's own windows.
  EXPECT_TRUE(OwnWindowRegistry::shared().contains(static_cast<uint32_t>(window.winId())));
}

TEST_F(WebcamBubbleTest, sitsInEachCornerAndMovesWhenTheCornerChanges) {
  bubble.setVisible(true, WebcamCorner::bottomRight, camera);
  ASSERT_TRUE(shownAt(WebcamCorner::bottomRight));
  const QWindow* first = bubble.window();
  // The native id is remembered so each corner change below can be shown to move this same window.
  const WId firstID = first->winId();
  for (const WebcamCorner corner :
       {WebcamCorner::bottomLeft, WebcamCorner::topRight, WebcamCorner::topLeft, WebcamCorner::bottomRight}) {
    bubble.setVisible(true, corner, camera);
    EXPECT_TRUE(shownAt(corner)) << "corner " << static_cast<int>(corner);
    EXPECT_EQ(bubble.window()->winId(), firstID) << "the bubble was rebuilt instead of moved";
  }
}

TEST_F(WebcamBubbleTest, aDraggedBubbleFollowsThePointerAndGoesBackOnTheNextCornerChange) {
  bubble.setVisible(true, WebcamCorner::topLeft, camera);
  ASSERT_TRUE(shownAt(WebcamCorner::topLeft));
  QWindow* window = bubble.window();
  const QPoint start = window->position();
  // Grabbed off-centre, near its edge, and dragged 300 right and 200 down
  // with the X server's own test pointer.
  const QPoint grab = start + QPoint(20, 100);
  // The drop point lies 300 right and 200 down from the grab point.
  const QPoint drop = grab + QPoint(300, 200);
  // A single xdotool run moves, presses button 1, moves again and releases, and an exit code of 0
  // only means xdotool ran.
  ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                              {u"mousemove"_s, QString::number(grab.x()), QString::number(grab.y()), u"mousedown"_s,
                               u"1"_s, u"mousemove"_s, QString::number(drop.x()), QString::number(drop.y()),
                               u"mouseup"_s, u"1"_s}),
            0);
  // The window must move by exactly the drag distance, so grabbing off-centre must not shift it
  // toward the pointer.
  EXPECT_TRUE(spinUntil([&] { return serverPosition(*window) == start + QPoint(300, 200); }, cameraLimit))
      << "the bubble is at " << serverPosition(*window).x() << ", " << serverPosition(*window).y();

  // Asking for the same corner again puts the dragged bubble back at that corner.
  bubble.setVisible(true, WebcamCorner::topLeft, camera);
  EXPECT_TRUE(shownAt(WebcamCorner::topLeft));
}

TEST_F(WebcamBubbleTest, hidingDropsTheWindowAndShowingAgainBuildsANewOne) {
  bubble.setVisible(true, WebcamCorner::bottomLeft, camera);
  ASSERT_TRUE(shownAt(WebcamCorner::bottomLeft));
  const auto firstID = static_cast<uint32_t>(bubble.window()->winId());

  // Hiding twice, the second time with another corner, must leave the bubble hidden.
  bubble.setVisible(false, WebcamCorner::bottomLeft, camera);
  bubble.setVisible(false, WebcamCorner::topRight, camera);
  EXPECT_EQ(bubble.window(), nullptr);
  // Hiding also removes the old id from the registry of own windows.
  EXPECT_FALSE(OwnWindowRegistry::shared().contains(firstID));

  bubble.setVisible(true, WebcamCorner::topRight, camera);
  ASSERT_TRUE(shownAt(WebcamCorner::topRight));
  // Showing again builds a new native window rather than reusing the first one.
  EXPECT_NE(static_cast<uint32_t>(bubble.window()->winId()), firstID);
}

TEST_F(WebcamBubbleTest, showsTheMirroredCameraInsideAGreenRing) {
  const QRect area(expectedTopLeft(WebcamCorner::bottomRight), QSize(side, side));
  // Captured before any bubble is shown. Pixel (1, 1) lies about 96 from the circle's centre (69,
  // 69), beyond its radius of 69, so the bubble must leave it unchanged.
  const QRgb outsideBefore = screenPixels(area).pixel(1, 1);
  camera.start();
  // Waits for a first camera picture, so the bubble has one to paint once it is shown.
  ASSERT_TRUE(spinUntil([&] { return camera.latestCameraImage().has_value(); }, cameraLimit))
      << "no camera picture arrived";
  bubble.setVisible(true, WebcamCorner::bottomRight, camera);
  ASSERT_TRUE(shownAt(WebcamCorner::bottomRight));

  // The bubble shows the middle square of the mirrored picture: its left
  // side lies on the mirrored magenta bar, its right side on the green one.
  const QRect leftPatch(15, 55, 16, 28);
  // The two patches mirror each other about the centre column 69, spanning columns 15 to 30 and
  // 107 to 122 over rows 55 to 82.
  const QRect rightPatch(107, 55, 16, 28);
  const auto cameraShown = [&] {
    const QImage pixels = screenPixels(area);
    return mostlyNear(pixels, leftPatch, magenta) && mostlyNear(pixels, rightPatch, green);
  };
  // The checks below use a single fresh grab, so the patch, ring and outside pixel all come from
  // the same screen state.
  EXPECT_TRUE(spinUntil(cameraShown, cameraLimit));
  const QImage pixels = screenPixels(area);
  EXPECT_TRUE(mostlyNear(pixels, leftPatch, magenta));
  EXPECT_TRUE(mostlyNear(pixels, rightPatch, green));

  // The 3-pixel ring at 0.9 over whatever lies under it.
  const QRgb ringOverBlack = qRgb(55, 211, 115);
  // Top middle (69, 1), left middle (1, 69) and bottom middle (69, 136), each one pixel inside the
  // edge and within the 3-pixel ring.
  for (const QPoint edge : {QPoint(side / 2, 1), QPoint(1, side / 2), QPoint(side / 2, side - 2)}) {
    const QRgb pixel = pixels.pixel(edge);
    // Each channel may lie 8 below to 34 above the ring's colour over black, leaving room for a
    // lighter screen showing through the ring's remaining tenth.
    EXPECT_TRUE(qRed(pixel) >= qRed(ringOverBlack) - 8 && qRed(pixel) <= qRed(ringOverBlack) + 34 &&
                qGreen(pixel) >= qGreen(ringOverBlack) - 8 && qGreen(pixel) <= qGreen(ringOverBlack) + 34 &&
                qBlue(pixel) >= qBlue(ringOverBlack) - 8 && qBlue(pixel) <= qBlue(ringOverBlack) + 34)
        << "ring pixel at " << edge.x() << ", " << edge.y() << " is #" << std::hex << pixel;
  }
  // Outside the circle the screen shows what it showed before.
  EXPECT_EQ(pixels.pixel(1, 1), outsideBefore);
}

}  // namespace
