// The shell's capture overlays and grab handles driven with the X server's
// test pointer change the model: a dragged strip gives it a free area, and a
// click while picking picks the hovered window of another program.
#include "EventLoopWait.h"
#include "ModelOverlayTest.h"
#include "overlay/OverlayTestSupport.h"

#include "app/panels/CaptureOverlays.h"
#include "overlay/area/AreaGrabHandlesController.h"

using namespace Qt::StringLiterals;

namespace {

using Kind = AreaGrabHandlesController::StripKind;

// Turns a coordinate into the decimal text that the xdotool arguments take.
QString number(int value) { return QString::number(value); }

// Moves the test pointer without pressing a button; the result is whether the xdotool call
// succeeded.
bool moveTo(const QPoint& point) { return xdotool({u"mousemove"_s, number(point.x()), number(point.y())}); }

// Presses at `from`, moves to `to` in two steps and releases there.
bool drag(const QPoint& from, const QPoint& to) {
  // The midpoint gives the press and the release one motion between them. For the first test,
  // (994, 499) to (794, 499) passes through (894, 499).
  const QPoint halfWay = (from + to) / 2;
  return xdotool({u"mousemove"_s, number(from.x()), number(from.y()), u"mousedown"_s, u"1"_s, u"mousemove"_s,
                  number(halfWay.x()), number(halfWay.y()), u"mousemove"_s, number(to.x()), number(to.y()),
                  u"mouseup"_s, u"1"_s});
}

// An empty candidate becomes nullopt, so comparing it with a window id stays false while nothing
// is hovered or selected.
std::optional<uint32_t> idOf(const std::optional<WindowCandidate>& candidate) {
  return candidate ? std::optional(candidate->windowID) : std::nullopt;
}

}  // namespace

// Uses the shell's grab handles instead of the area panel, so the area's new size comes only from
// the strip.
TEST_F(ModelOverlayTest, draggingTheRightEdgeStripResizesTheModelsAreaAndMakesItFree) {
  const QRect area(400, 300, 600, 400);
  CaptureTargetModel& target = model().captureTarget();
  target.setTargetMode(CaptureTargetMode::area);
  // A fixed preset is set before the drag so that the switch to free can only come from the drag.
  target.setSelectedAreaPreset(AreaPreset::hd16x9);
  target.setAreaRect(QRectF(area));
  const AreaGrabHandlesController* handles = captureOverlays().grabHandles();
  ASSERT_TRUE(handles);
  ASSERT_TRUE(handles->stripPanel(Kind::rightEdge).isShown());

  // Halfway down the right edge, far from the corners.
  const QPoint grab(area.right() - 5, area.center().y());
  ASSERT_TRUE(drag(grab, grab - QPoint(200, 0)));
  // The right edge moves 200 px left: the width goes from 600 to 400, and the height (400) and the
  // top-left corner (400, 300) stay as they were.
  const QRectF resized(QRect(area.topLeft(), QSize(400, 400)));
  EXPECT_TRUE(spinUntil([&] { return target.areaRect() == resized; }, limit))
      << "the model's area is " << target.areaRect().width() << " × " << target.areaRect().height();
  EXPECT_EQ(target.selectedAreaPreset(), AreaPreset::free);
  EXPECT_EQ(handles->currentAreaRect(), resized);
}

TEST_F(ModelOverlayTest, aClickOnTheHoveredWindowOfAnotherProgramPicksIt) {
  // The notes window lies wholly inside the one below. Each window is described with a title, app
  // name, class and its own process id, so the picked window can be told apart by its description.
  const xcb_window_t below = display().createWindow(QRect(100, 100, 1000, 700), 0x506070);
  display().describe(below, u"Below"_s, u"Viewer"_s, u"viewer"_s, 4242);
  const xcb_window_t notes = display().createWindow(QRect(300, 200, 600, 400), 0x305070);
  display().describe(notes, u"Notes"_s, u"Editor"_s, u"editor"_s, 4243);
  // The overlays are built after both windows, so they lie above them and take the pointer.
  captureOverlays();
  CaptureTargetModel& target = model().captureTarget();
  target.beginWindowPicking();
  // Without this feed, the overlays would not learn that picking has begun.
  feedCaptureOverlays();
  ASSERT_TRUE(target.isPickingWindowActively());

  // (150, 150) lies inside the lower window only, and (500, 350) lies inside both. The second
  // hover therefore shows that the topmost window wins.
  ASSERT_TRUE(moveTo({150, 150}));
  ASSERT_TRUE(spinUntil([&] { return idOf(target.hoveredWindow()) == below; }, limit)) << "no hover over a window";
  ASSERT_TRUE(moveTo({500, 350}));
  ASSERT_TRUE(spinUntil([&] { return idOf(target.hoveredWindow()) == notes; }, limit)) << "the hover stays behind";
  ASSERT_TRUE(xdotool({u"click"_s, u"1"_s}));
  ASSERT_TRUE(spinUntil([&] { return target.selectedWindow().has_value(); }, limit)) << "the click picked nothing";

  EXPECT_EQ(idOf(target.selectedWindow()), notes);
  EXPECT_EQ(target.selectedWindow()->windowTitle, u"Notes"_s);
  EXPECT_EQ(target.selectedWindow()->appName, u"Editor"_s);
  // Picking a window also switches the target to window mode, ends picking and clears the hover.
  EXPECT_EQ(target.targetMode(), CaptureTargetMode::window);
  EXPECT_FALSE(target.isPickingWindowActively());
  EXPECT_FALSE(target.hoveredWindow());
}
