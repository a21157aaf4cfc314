// Golden pixels of the painted capture overlay on an 800 × 600 screen at
// the root origin: the state's root rectangles and the probes' image pixels
// coincide.
#include "overlay/area/CaptureOverlayPainter.h"
#include "overlay/area/OverlayCanvas.h"
#include "overlay/area/PaintedRegion.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The single main screen at the root origin, so screen coordinates are image pixels.
const QRectF screenFrame(0, 0, 800, 600);

// Paints the given state into a transparent 800 × 600 image. The placement puts the window at the
// root origin on the one main screen, and the translucent flag is passed through so tests can turn
// glow and dimming off.
QImage painted(const CaptureOverlayState& state, bool translucent = true) {
  QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
  // Anything the painter leaves untouched keeps alpha 0, which is what isClear and paintedRegion
  // test for.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  CaptureOverlayPlacement placement;
  placement.size = QSizeF(800, 600);
  placement.windowOrigin = QPointF(0, 0);
  placement.windowScreen = AreaGrabHandlesController::Screen{screenFrame, true};
  placement.screens = {{screenFrame, true}};
  placement.translucent = translucent;
  paintCaptureOverlay(painter, state, placement);
  return image;
}

// These are colour-class checks with tolerances, so the test does not depend on exact antialiased
// values.
bool isAccentGreen(const QColor& c) { return c.alpha() > 240 && c.green() > 190 && c.red() < 100 && c.blue() < 130; }
bool isWhite(const QColor& c) { return c.alpha() > 235 && c.red() > 230 && c.green() > 230 && c.blue() > 230; }
bool isDarkFill(const QColor& c) { return c.alpha() > 190 && c.red() < 50 && c.green() < 50 && c.blue() < 50; }
bool isClear(const QColor& c) { return c.alpha() == 0; }
// Black at the given alpha, within rounding.
bool isDim(const QColor& c, double alpha) {
  // For example, alpha 0.26 expects 66.3, so 65 to 68 pass.
  return std::abs(c.alpha() - alpha * 255) <= 2 && c.red() == 0 && c.green() == 0 && c.blue() == 0;
}

// An area selection 400 × 300 at 100, 200, on the one screen.
CaptureOverlayState areaState() {
  CaptureOverlayState state;
  state.mode = CaptureTargetMode::area;
  state.selectionScreenRect = QRectF(100, 200, 400, 300);  // image x 100..500, rows 200..500
  return state;
}

// A window with a fixed id, app name and title; only the frame changes between tests.
WindowCandidate windowAt(const QRectF& frame) {
  WindowCandidate window;
  window.windowID = 42;
  window.appName = QStringLiteral("Editor");
  window.windowTitle = QStringLiteral("notes.txt");
  window.frame = frame;
  return window;
}

TEST(CaptureOverlayPainter, areaFrameHasAGlowingStrokeKnobsHandlesAndTheMovePill) {
  const QImage image = painted(areaState());
  // x 99 is just left of the area's left edge at 100.
  EXPECT_TRUE(isAccentGreen(image.pixelColor(99, 260))) << "frame line";
  const QColor glow = image.pixelColor(94, 260);
  // Five points out, the glow is partly transparent and greener than it is red.
  EXPECT_TRUE(glow.alpha() > 5 && glow.alpha() < 200 && glow.green() > glow.red()) << "glow " << glow.alpha();
  EXPECT_TRUE(isWhite(image.pixelColor(112, 198))) << "top-left knob";
  EXPECT_TRUE(isWhite(image.pixelColor(300, 203))) << "top edge handle over the frame line";
  EXPECT_TRUE(isWhite(image.pixelColor(496, 350))) << "right edge handle";
  // This is the pill from the geometry rules: x 160..440 and y 160..190, 10 above the area's top
  // at 200.
  EXPECT_TRUE(isDarkFill(image.pixelColor(165, 175))) << "move pill, 10 above the area";
  EXPECT_TRUE(isClear(image.pixelColor(300, 400))) << "inside the area";
  EXPECT_TRUE(isClear(image.pixelColor(700, 50))) << "away from the area";
  EXPECT_TRUE(isClear(image.pixelColor(165, 150))) << "above the pill";

  int textPixels = 0;
  // This counts light pixels inside the pill, where the white size label is the only bright
  // content.
  for (int y = 162; y < 188; ++y) {
    for (int x = 180; x < 420; ++x) textPixels += image.pixelColor(x, y).red() > 200 ? 1 : 0;
  }
  EXPECT_GT(textPixels, 40) << "the size label is missing from the pill";
}

// The overlay of a screen away from the root origin, of another height
// than the main one: the area shows where it lies on that screen.
TEST(CaptureOverlayPainter, anAreaShowsAtItsPlaceOnScreensOfOtherHeights) {
  const QRectF mainScreen(0, 0, 1920, 1080);
  const QRectF others[] = {
      {1920, -360, 1280, 1440},  // right, taller, reaching above the main one
      {0, 1080, 1440, 900},      // below, lower
      {-1280, 200, 1280, 720},   // left, lower, its top further down
  };
  for (const QRectF& screen : others) {
    // Each overlay is the size of its own screen, with its window origin at that screen's
    // top-left.
    QImage image(screen.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    CaptureOverlayPlacement placement;
    placement.size = screen.size();
    placement.windowOrigin = screen.topLeft();
    placement.windowScreen = AreaGrabHandlesController::Screen{screen, false};
    placement.screens = {{mainScreen, true}, {screen, false}};
    CaptureOverlayState state = areaState();
    // The area is shifted by the screen's origin, so the probes reuse the same local pixels as the
    // root-origin test.
    state.selectionScreenRect = areaState().selectionScreenRect.translated(screen.topLeft());
    paintCaptureOverlay(painter, state, placement);
    painter.end();
    const std::string where = std::to_string(int(screen.x())) + ", " + std::to_string(int(screen.y()));
    EXPECT_TRUE(isAccentGreen(image.pixelColor(99, 260))) << "frame line on the screen at " << where;
    EXPECT_TRUE(isDarkFill(image.pixelColor(165, 175))) << "move pill on the screen at " << where;
    EXPECT_TRUE(isClear(image.pixelColor(300, 400))) << "inside the area on the screen at " << where;
  }
}

TEST(CaptureOverlayPainter, aDraggedAreaDimsTheScreenAroundIt) {
  CaptureOverlayState state = areaState();
  state.isActivelyDraggingArea = true;
  const QImage image = painted(state);
  // While dragging, the screen outside the area is dimmed with black at 0.26, and the area itself
  // stays clear.
  EXPECT_TRUE(isDim(image.pixelColor(700, 50), 0.26));
  EXPECT_TRUE(isClear(image.pixelColor(300, 400)));
}

TEST(CaptureOverlayPainter, aFarScreenShowsOnlyTheDragDim) {
  CaptureOverlayState state = areaState();
  state.selectionScreenRect = QRectF(900, 200, 400, 300);  // 100 right of this screen
  // With the area 100 past the right edge and no drag, nothing at all is painted.
  EXPECT_TRUE(paintedRegion(painted(state)).isEmpty());
  state.isActivelyDraggingArea = true;
  // While dragging, a screen the area is far from gets a uniform 0.22 dim.
  EXPECT_TRUE(isDim(painted(state).pixelColor(400, 300), 0.22));
  state.selectionScreenRect = QRectF(830, 200, 400, 300);  // within 40 of this screen: dimmed around it
  // Here the area's left edge at 830 is 30 past this screen, which is near enough that the dim is
  // cut around the area at 0.26.
  EXPECT_TRUE(isDim(painted(state).pixelColor(400, 300), 0.26));
}

TEST(CaptureOverlayPainter, withoutTranslucencyNeitherGlowsNorDims) {
  CaptureOverlayState state = areaState();
  state.isActivelyDraggingArea = true;
  // Without translucency, the frame is still drawn, but there is no glow and no dim even while
  // dragging.
  const QImage image = painted(state, false);
  EXPECT_TRUE(isAccentGreen(image.pixelColor(99, 260)));
  EXPECT_TRUE(isClear(image.pixelColor(94, 260))) << "glow";
  EXPECT_TRUE(isClear(image.pixelColor(700, 50))) << "dim";
}

TEST(CaptureOverlayPainter, pickingDimsAllButTheHoveredWindowAndLabelsIt) {
  CaptureOverlayState state;
  state.mode = CaptureTargetMode::window;
  state.isPickingWindow = true;
  state.hoveredWindow = windowAt(QRectF(200, 200, 300, 200));  // image x 200..500, rows 200..400
  const QImage image = painted(state);
  // While picking, the screen is dimmed at 0.3 outside the hovered window's frame.
  EXPECT_TRUE(isDim(image.pixelColor(700, 550), 0.3));
  const QColor hole = image.pixelColor(350, 300);
  // The hole over the window is almost clear but not quite, with alpha between 1 and 9.
  EXPECT_TRUE(hole.alpha() > 0 && hole.alpha() < 10) << "hole " << hole.alpha();
  EXPECT_TRUE(isAccentGreen(image.pixelColor(199, 300))) << "hole outline";

  // The pill: centred on the hole, its bottom 12 above the hole's top.
  const QFontMetricsF metrics(overlayFont(13, QFont::DemiBold));
  // Pill width is the label's advance in the 13-point demi-bold overlay font plus 32, and its
  // height is the line height plus 16.
  const double width =
      metrics.horizontalAdvance(QStringLiteral("Click to select window  •  ") + state.hoveredWindow->displayLabel()) + 32;
  // The label may be painted in either English or Korean, so the pill's left edge is checked for
  // both widths.
  const double koreanWidth =
      metrics.horizontalAdvance(QStringLiteral("클릭하여 이 창 선택  •  ") + state.hoveredWindow->displayLabel()) + 32;
  const double height = metrics.height() + 16;
  // This is the pill's vertical middle: its bottom at 200 − 12 = 188, minus half its height.
  const int row = static_cast<int>(200 - 12 - height / 2);
  // Four pixels inside the pill's left edge must be dark, and three outside must still be the 0.3
  // dim.
  const bool english = isDarkFill(image.pixelColor(static_cast<int>(350 - width / 2 + 4), row)) &&
                       isDim(image.pixelColor(static_cast<int>(350 - width / 2 - 3), row), 0.3);
  const bool korean = isDarkFill(image.pixelColor(static_cast<int>(350 - koreanWidth / 2 + 4), row)) &&
                      isDim(image.pixelColor(static_cast<int>(350 - koreanWidth / 2 - 3), row), 0.3);
  EXPECT_TRUE(english || korean) << "no pill where expected on row " << row;
  // Row 192 lies between the pill's bottom at 188 and the hole's top at 200.
  EXPECT_TRUE(isDim(image.pixelColor(350, static_cast<int>(188 + 4)), 0.3)) << "below the pill";
}

TEST(CaptureOverlayPainter, pickingWithoutAHoveredWindowDimsEverything) {
  CaptureOverlayState state;
  state.mode = CaptureTargetMode::window;
  state.isPickingWindow = true;
  const QImage image = painted(state);
  // With nothing hovered, there is no hole, and the whole screen gets the lighter 0.22 dim.
  EXPECT_TRUE(isDim(image.pixelColor(10, 10), 0.22));
  EXPECT_TRUE(isDim(image.pixelColor(400, 320), 0.22));
  // Row 275 is 22 + 3 above the middle at 300, inside the prompt pill.
  EXPECT_TRUE(isDarkFill(image.pixelColor(400, 300 - 22 - 3))) << "pill just above the middle, under its text";
}

TEST(CaptureOverlayPainter, recordingTheAreaDrawsOnlyTheRedBorderAndItsTag) {
  CaptureOverlayState state = areaState();
  state.isRecording = true;
  const QImage image = painted(state);
  // The border at x 98 lies two points outside the area's left edge.
  const QColor line = image.pixelColor(98, 260);
  EXPECT_TRUE(line.alpha() > 240 && line.red() > 230 && line.green() < 80) << "red border";
  // The tag sits just inside the area's top-left corner, near 100, 200.
  EXPECT_TRUE(isDarkFill(image.pixelColor(114, 219))) << "REC tag inside the top left";
  EXPECT_TRUE(isClear(image.pixelColor(165, 175))) << "no move pill while recording";
  EXPECT_TRUE(isClear(image.pixelColor(300, 400)));

  state.isPaused = true;
  // Pausing keeps the same border but turns it orange.
  const QColor paused = painted(state).pixelColor(98, 260);
  EXPECT_TRUE(paused.red() > 230 && paused.green() > 120 && paused.green() < 190 && paused.blue() < 60)
      << "orange while paused";
}

TEST(CaptureOverlayPainter, fullScreenFramesTheChosenDisplayOnly) {
  CaptureOverlayState state;
  state.mode = CaptureTargetMode::fullScreen;
  QImage image = painted(state);
  // The frame lies just inside the screen's edge, so x 3 shows the accent.
  EXPECT_TRUE(isAccentGreen(image.pixelColor(3, 300))) << "frame 3.5 inside the screen";
  EXPECT_TRUE(isDarkFill(image.pixelColor(19, 50))) << "ready tag, 26 lower than usual";

  // When both display ids are set and differ, this screen's overlay paints nothing. When they
  // match, the frame returns.
  state.screenDisplayID = 1;
  state.activeFullScreenDisplayID = 2;
  EXPECT_TRUE(paintedRegion(painted(state)).isEmpty());
  state.activeFullScreenDisplayID = 1;
  EXPECT_TRUE(isAccentGreen(painted(state).pixelColor(3, 300)));
}

TEST(CaptureOverlayPainter, aPickedWindowOverTheEdgeIsFramedWhereItShows) {
  CaptureOverlayState state;
  state.mode = CaptureTargetMode::window;
  state.selectedWindow = windowAt(QRectF(-100, 200, 400, 300));
  // A window crossing the left edge is framed at the visible part, just inside x 0.
  EXPECT_TRUE(isAccentGreen(painted(state).pixelColor(2, 350))) << "clipped 2 inside the left edge";

  // Only x 0..20 is on this screen, so the frame is drawn at the window's own edges rather than
  // clipped to the screen.
  state.selectedWindow = windowAt(QRectF(-380, 200, 400, 300));  // a 20-point sliver shows
  const QImage sliver = painted(state);
  EXPECT_TRUE(isAccentGreen(sliver.pixelColor(20, 350))) << "its own right edge";
  EXPECT_LT(sliver.pixelColor(2, 350).alpha(), 30) << "a sliver is not clipped";

  // The frame starts at x 900, beyond the 800-wide screen, so nothing is painted.
  state.selectedWindow = windowAt(QRectF(900, 200, 400, 300));
  EXPECT_TRUE(paintedRegion(painted(state)).isEmpty()) << "a window on another screen";
}

}  // namespace
