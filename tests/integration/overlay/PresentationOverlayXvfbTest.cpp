// The presentation overlay on a real X server without a window manager:
// canvases recorded with the screen, cut to their drawing while no
// compositing manager blends them, drawing through the catch window, and
// the raw pointer monitor.
#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"
#include "OverlayTestSupport.h"
#include "core/SettingsStore.h"
#include "app/wiring/SystemOverlayServices.h"

#include "core/SerialQueue.h"
#include "overlay/presentation/DrawingPaletteWindow.h"
#include "overlay/presentation/PresentationOverlayController.h"
#include "platform/display/x11/XcbCompositingWatch.h"
#include "platform/display/OwnWindowRegistry.h"
#include "platform/display/x11/capture/XcbScreenCaptureService.h"
#include "platform/input/x11/XInputPointerMonitor.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xtest.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {

using namespace Qt::StringLiterals;

// Namespace-scope initialisation runs before the test main builds the QGuiApplication, which is
// what makes the xcb platform choice take effect.
const bool onTestDisplay = useTestDisplay();

// A blue far from the red ink, so a probe can tell the window below from the drawing.
const QColor backdrop(40, 110, 200);
const QColor redInk = inkColor(AnnotationInkColor::red);

// Compares only red, green and blue, each within the tolerance, and ignores alpha; for example
// (40, 110, 200) and (46, 104, 200) are near with the default 8.
bool isNear(const QColor& a, const QColor& b, int tolerance = 8) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// Qt's own xcb connection, so the shape and XTest requests below go over the same connection as
// the windows Qt created.
xcb_connection_t* qtConnection() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The area the X server shows of the window: its bounding shape's
// rectangles, or its whole size when it is not shaped.
int visibleArea(const QWindow& window) {
  xcb_connection_t* c = qtConnection();
  const auto id = static_cast<xcb_window_t>(window.winId());
  xcb_shape_get_rectangles_reply_t* reply =
      xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, id, XCB_SHAPE_SK_BOUNDING), nullptr);
  // -1 marks a failed request, which the area checks below can never mistake for an empty shape
  // (0) or a real area.
  if (!reply) return -1;
  int area = 0;
  const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(reply);
  // Each rectangle adds width times height; a window whose bounding shape has no rectangles gives
  // 0.
  for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply); ++i) area += rects[i].width * rects[i].height;
  // xcb replies are allocated with malloc and belong to the caller, hence free rather than delete.
  std::free(reply);
  return area;
}

class PresentationOverlayXvfbTest : public IsolatedEnvironment {
 protected:
  // Every check below relies on these preconditions: the xcb platform, no compositing manager at
  // the start, and a full-screen backdrop window already exposed before the overlay is built.
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    REQUIRE_TEST_SERVICE("xvfb");
    ASSERT_EQ(QGuiApplication::platformName(), u"xcb"_s);
    // The shape tests expect the canvas to start cut to its drawing, which only happens while no
    // compositing manager runs.
    ASSERT_FALSE(XcbCompositingWatch().isActive());
    screen = QGuiApplication::primaryScreen()->geometry();
    target = std::make_unique<ClickTargetWindow>(backdrop);
    target->show();
    // Waiting for exposure ensures the backdrop is really on screen before any pixel probe reads
    // it.
    ASSERT_TRUE(spinUntil([&] { return target->isExposed(); }, windowLimit));
    // Where a cursor halo shows, away from every probe.
    ASSERT_TRUE(xdotool({u"mousemove"_s, u"900"_s, u"100"_s}));
    // The overlay uses the system services backed by the shared settings store, which the isolated
    // environment separates from the user's.
    overlay = std::make_unique<PresentationOverlayController>(systemPresentationOverlayServices(SettingsStore::shared()));
  }

  // A red pen stroke along root row y from x0 to x1.
  void drawRedLine(int y, int x0, int x1) {
    // Colour and tool are set before the stroke starts, so the stroke is red pen ink whatever was
    // selected before.
    overlay->setSelectedColor(AnnotationInkColor::red);
    overlay->setSelectedTool(AnnotationToolMode::pen);
    // The stroke is a press at x0, one move to x1, and a release at that same point, giving a
    // straight horizontal line.
    overlay->beginPointerDraw(QPointF(x0, y));
    overlay->continuePointerDraw(QPointF(x1, y));
    overlay->endPointerDraw(QPointF(x1, y));
  }

  bool screenShows(const QPoint& at, const QColor& colour) {
    // Grabs the whole screen again on every poll until the pixel comes near the colour; returns
    // false once windowLimit runs out.
    return spinUntil([&] { return isNear(screenPixels().pixelColor(at), colour); }, windowLimit);
  }

  // Primary screen geometry, which also sets the size of the capture in the first test.
  QRect screen;
  std::unique_ptr<ClickTargetWindow> target;
  std::unique_ptr<PresentationOverlayController> overlay;
};

}  // namespace

TEST_F(PresentationOverlayXvfbTest, theCanvasesAreOursAndTheCaptureKeepsThemWithTheirDrawing) {
  overlay->setDrawingToolbarOpen(true);
  drawRedLine(300, 100, 500);
  ASSERT_FALSE(overlay->canvasWindows().empty());
  // A std::set, so the equality check below ignores the order in which canvases are listed.
  std::set<uint32_t> canvasIDs;
  for (QWindow* canvas : overlay->canvasWindows()) {
    canvasIDs.insert(static_cast<uint32_t>(canvas->winId()));
    EXPECT_TRUE(OwnWindowRegistry::shared().contains(static_cast<uint32_t>(canvas->winId())));
  }
  // Only canvases are capturable, so the palette's id must not be in this set even though it is
  // registered as one of our windows.
  EXPECT_EQ(overlay->capturableCanvasWindowIDs(), canvasIDs);
  QWindow* palette = overlay->paletteWindow();
  ASSERT_TRUE(palette);
  EXPECT_TRUE(OwnWindowRegistry::shared().contains(static_cast<uint32_t>(palette->winId())));
  // The drawing must be on screen before the capture, or the recording could miss it for timing
  // reasons alone.
  ASSERT_TRUE(screenShows({300, 300}, redInk));

  // A recording of the screen leaves our windows out except the canvases.
  XcbScreenCaptureService service;
  QString error;
  const auto content = service.shareableContent(error);
  ASSERT_TRUE(content && !content->displays.empty()) << error.toStdString();
  CaptureFilter filter;
  filter.displayID = content->displays.front().displayID;
  // Our windows are dropped from the recording, apart from the ids kept here, which are the
  // canvases.
  filter.excludesOwnWindows = true;
  filter.keptOwnWindows = overlay->capturableCanvasWindowIDs();
  CaptureConfiguration configuration;
  configuration.width = screen.width();
  configuration.height = screen.height();
  // The capture matches the screen one to one, so picture pixel (x, y) is root pixel (x, y) and
  // the palette's screen geometry can be probed directly.
  configuration.sourceRect = QRectF(screen);
  // Leaving the cursor out keeps it from covering a probe.
  configuration.showsCursor = false;
  const PixelBufferRef picture = service.captureImage(filter, configuration, error);
  ASSERT_TRUE(picture) << error.toStdString();
  const auto colourAt = [&](int x, int y) {
    // Rows are bytesPerRow apart and pixels 4 bytes wide; bytes 2, 1 and 0 are read as red, green
    // and blue, i.e. a blue-green-red-alpha layout. Pixel (300, 300) starts at 300 × bytesPerRow +
    // 1200.
    const uint8_t* p = picture->data() + static_cast<size_t>(y) * picture->bytesPerRow() + x * 4;
    return QColor(p[2], p[1], p[0]);
  };
  EXPECT_TRUE(isNear(colourAt(300, 300), redInk)) << "the drawing is not in the recording";
  const QPoint paletteMiddle = palette->geometry().center();
  // The palette is excluded, so its centre must show the backdrop that lies under it.
  EXPECT_TRUE(isNear(colourAt(paletteMiddle.x(), paletteMiddle.y()), backdrop)) << "the palette is in the recording";
}

TEST_F(PresentationOverlayXvfbTest, withoutACompositingManagerTheCanvasShowsOnlyItsDrawing) {
  // The halo sits at (900, 100), where SetUp moved the pointer, so the shape holds two things: the
  // halo and the stroke.
  overlay->setCursorHaloEnabled(true);
  ASSERT_FALSE(overlay->canvasWindows().empty());
  QWindow& canvas = *overlay->canvasWindows().front();
  drawRedLine(200, 100, 300);
  ASSERT_TRUE(screenShows({200, 200}, redInk));
  // Everywhere else the window below shows, not black.
  const QImage pixels = screenPixels();
  // Probes away from the stroke at row 200 and away from the halo, including a corner near the
  // bottom-right edge.
  for (const QPoint at : {QPoint(700, 500), QPoint(50, 50), QPoint(screen.width() - 5, screen.height() - 5)}) {
    EXPECT_TRUE(isNear(pixels.pixelColor(at), backdrop)) << at.x() << ", " << at.y();
  }
  const int area = visibleArea(canvas);
  EXPECT_GT(area, 0);
  // Stroke and halo together must take under a twentieth of the canvas, which shows the shape
  // follows the drawing rather than the whole window.
  EXPECT_LT(area, canvas.width() * canvas.height() / 20);

  overlay->clearAllDrawings();
  overlay->setCursorHaloEnabled(false);
  // The click ripple keeps the canvas in use but draws nothing until a click, so the shape must
  // come out empty.
  overlay->setClickRippleEnabled(true);
  EXPECT_EQ(visibleArea(canvas), 0) << "nothing drawn must show nothing";
}

TEST_F(PresentationOverlayXvfbTest, withACompositingManagerTheCanvasIsWhole) {
  // Skips rather than fails, since the compositor is an optional tool on the test machine.
  if (QStandardPaths::findExecutable(u"xcompmgr"_s).isEmpty()) GTEST_SKIP() << "xcompmgr is not installed";
  overlay->setClickRippleEnabled(true);
  QWindow& canvas = *overlay->canvasWindows().front();
  // Starts cut to nothing, because the ripple has nothing to draw.
  EXPECT_EQ(visibleArea(canvas), 0);
  QProcess xcompmgr;
  xcompmgr.start(u"xcompmgr"_s, {});
  ASSERT_TRUE(xcompmgr.waitForStarted());
  // With a compositor the canvas is blended, so its shape must grow to the full window.
  const bool blended = spinUntil([&] { return visibleArea(canvas) == canvas.width() * canvas.height(); }, windowLimit);
  // The compositor is stopped before the expectations, so a failed check cannot leave it running
  // into later tests, whose SetUp asserts there is none.
  xcompmgr.terminate();
  xcompmgr.waitForFinished();
  EXPECT_TRUE(blended) << "the canvas stays cut with a compositing manager";
  // Once the compositor is gone, the canvas must fall back to the empty cut shape.
  EXPECT_TRUE(spinUntil([&] { return visibleArea(canvas) == 0; }, windowLimit)) << "not cut again once it stopped";
}

TEST_F(PresentationOverlayXvfbTest, drawingTakesTheMouseAndThePaletteStillGetsItsClicks) {
  overlay->setDrawingToolbarOpen(true);
  overlay->setSelectedTool(AnnotationToolMode::pen);
  // A drawing tool with the toolbar open must grab the pointer before any input is sent.
  ASSERT_TRUE(overlay->isCatchingPointer());
  // A real press at (400, 600), moves to (450, 620) and (500, 640), and a release there, all
  // through the X server's test pointer.
  ASSERT_TRUE(xdotool({u"mousemove"_s, u"400"_s, u"600"_s, u"mousedown"_s, u"1"_s, u"mousemove"_s, u"450"_s,
                       u"620"_s, u"mousemove"_s, u"500"_s, u"640"_s, u"mouseup"_s, u"1"_s}));
  ASSERT_TRUE(spinUntil([&] { return !overlay->completedStrokes().empty(); }, windowLimit));
  const std::vector<QPointF>& points = overlay->completedStrokes().front().points;
  // The stroke's first and last points are in root coordinates and match where xdotool pressed and
  // released.
  EXPECT_EQ(points.front(), QPointF(400, 600));
  EXPECT_EQ(points.back(), QPointF(500, 640));
  // The window below must receive no press while the overlay catches the pointer.
  EXPECT_EQ(target->clicks, 0) << "the window below got the drawing's click";

  // The cursor tool lets clicks through to the window below at once.
  overlay->setSelectedTool(AnnotationToolMode::cursor);
  ASSERT_TRUE(xdotool({u"mousemove"_s, u"700"_s, u"700"_s, u"click"_s, u"1"_s}));
  // Clicks go through to the window below only after switching to the cursor tool.
  EXPECT_TRUE(spinUntil([&] { return target->clicks == 1; }, windowLimit));

  // With a drawing tool again, the palette's close button still works.
  overlay->setSelectedTool(AnnotationToolMode::arrow);
  // The palette window is taken to be a DrawingPaletteWindow so that its layout can be read.
  auto* palette = static_cast<DrawingPaletteWindow*>(overlay->paletteWindow());
  QPointF closeButton;
  for (const auto& control : palette->layout().controls) {
    if (control.action == DrawingPaletteLayout::Action(DrawingPaletteLayout::Button::close)) {
      // The control rectangles are relative to the palette; if no close control is listed,
      // closeButton stays at (0, 0), the palette's origin.
      closeButton = control.rect.center();
    }
  }
  // Adding the palette's top-left turns the palette-relative centre into the root position xdotool
  // needs.
  const QPoint at = palette->geometry().topLeft() + closeButton.toPoint();
  ASSERT_TRUE(xdotool({u"mousemove"_s, QString::number(at.x()), QString::number(at.y()), u"click"_s, u"1"_s}));
  EXPECT_TRUE(spinUntil([&] { return !overlay->isDrawingToolbarOpen(); }, windowLimit));
  // Closing the toolbar must release the pointer and keep the stroke drawn earlier.
  EXPECT_FALSE(overlay->isCatchingPointer());
  EXPECT_EQ(overlay->completedStrokes().size(), 1u);
}

// No fixture here, so there is no overlay and the monitor runs against the bare test display.
TEST(XInputPointerMonitorOnXvfb, seesClicksAnywhereAndGathersMotionPerFrame) {
  REQUIRE_TEST_SERVICE("xvfb");
  XInputPointerMonitor monitor;
  std::vector<GlobalPointerMonitor::Button> presses;
  int moves = 0;
  QString error;
  // The first handler gets each button press; the second is called for motion, without
  // coordinates.
  ASSERT_TRUE(monitor.start({[&](GlobalPointerMonitor::Button b) { presses.push_back(b); }, [&] { ++moves; }}, error))
      << error.toStdString();
  ASSERT_TRUE(xdotool({u"mousemove"_s, u"10"_s, u"10"_s, u"click"_s, u"1"_s, u"click"_s, u"3"_s}));
  ASSERT_TRUE(spinUntil([&] { return presses.size() == 2; }, windowLimit));
  // Order matters: button 1 must be reported as left, then button 3 as right.
  EXPECT_EQ(presses, (std::vector{GlobalPointerMonitor::Button::left, GlobalPointerMonitor::Button::right}));

  // Device motion, as a hand on the mouse makes it (xdotool's moves are
  // warps, which no device reports).
  moves = 0;
  xcb_connection_t* c = qtConnection();
  // The root window of the connection's first screen, the window the fake motion is aimed at.
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  for (int i = 0; i < 40; ++i) {
    // Forty XTest motion events with detail 0, which XTest reads as absolute positions: x runs
    // from 20 to 59 along row 30.
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, static_cast<int16_t>(20 + i), 30, 0);
  }
  // Without a flush the requests could sit in the client buffer and never reach the server.
  xcb_flush(c);
  ASSERT_TRUE(spinUntil([&] { return moves > 0; }, windowLimit));
  // Fewer callbacks than events shows the motion is gathered per frame rather than reported one by
  // one.
  EXPECT_LT(moves, 40);
  monitor.stop();
  EXPECT_FALSE(monitor.isRunning());
}
