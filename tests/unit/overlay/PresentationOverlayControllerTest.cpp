/*
 * Exercises PresentationOverlayController end to end over OverlayFakes. It covers the stored
 * switches, canvas and palette windows, the pointer and key monitors, pointer catching, what each
 * tool commits, laser and keystroke timing, ripples, shutdown, and the image rendered for
 * window-mode recordings. The controller is built on first use, so a test can write settings
 * before it starts. Time moves only when a test calls advance, and animated state changes only on
 * tickAnimations, so every timing check is exact. draw imitates a press, drags and a release
 * through the controller's pointer-draw calls.
 */
#include "IsolatedEnvironment.h"
#include "OverlayFakes.h"

#include "core/SettingsStore.h"
#include "overlay/presentation/PresentationOverlayController.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

using namespace Qt::StringLiterals;
using Type = PointerCatchWindow::Event::Type;

namespace {

class PresentationOverlayControllerTest : public IsolatedEnvironment {
 protected:
  PresentationOverlayController& controller() {
    // fakes.services() is called only here, once, so the fakes' raw pointers refer to the
    // controller's own monitors and catch window.
    if (!controller_) controller_ = std::make_unique<PresentationOverlayController>(fakes.services());
    return *controller_;
  }

  // A gesture with the tool at global points (press, drags..., release at the last).
  void draw(AnnotationToolMode tool, std::vector<QPointF> points) {
    controller().setSelectedTool(tool);
    controller().beginPointerDraw(points.front());
    // Only the points between the first and the last are drags; with two points there is no drag
    // at all, and the last point goes only to endPointerDraw.
    for (size_t i = 1; i + 1 < points.size(); ++i) controller().continuePointerDraw(points[i]);
    controller().endPointerDraw(points.back());
  }

  OverlayFakes fakes;
  std::unique_ptr<PresentationOverlayController> controller_;
};

}  // namespace

TEST_F(PresentationOverlayControllerTest, firstLaunchReadsTheMissingSwitchesAsOffAndWritesThem) {
  controller();
  // On first launch each of the three switch keys is written as false; nothing is then active, no
  // canvas exists and the pointer monitor has not started.
  for (const char* key : {"Brivora.clickRipple", "Brivora.cursorHalo", "Brivora.keystrokeHUD"}) {
    EXPECT_TRUE(SettingsStore::shared().contains(QString::fromLatin1(key))) << key;
    EXPECT_FALSE(SettingsStore::shared().boolValue(QString::fromLatin1(key))) << key;
  }
  EXPECT_FALSE(controller().isAnyFeatureActive());
  EXPECT_TRUE(controller().canvasWindows().empty());
  EXPECT_EQ(fakes.pointerMonitor->starts, 0);
}

TEST_F(PresentationOverlayControllerTest, aStoredSwitchShowsTheOverlayAtStart) {
  SettingsStore::shared().setBool(u"Brivora.cursorHalo"_s, true);
  EXPECT_TRUE(controller().isCursorHaloEnabled());
  // One canvas per screen, shown, with the pointer monitor started once, a key handler installed
  // and the animation running.
  EXPECT_EQ(controller().canvasWindows().size(), static_cast<size_t>(QGuiApplication::screens().size()));
  EXPECT_TRUE(controller().canvasWindows().front()->isVisible());
  EXPECT_EQ(fakes.pointerMonitor->starts, 1);
  EXPECT_TRUE(fakes.keyMonitor->handler);
  EXPECT_TRUE(controller().isAnimationRunning());
}

TEST_F(PresentationOverlayControllerTest, theHaloStartsTheAnimationAndItStopsAtTheNextTickAfterward) {
  controller().setCursorHaloEnabled(true);
  EXPECT_TRUE(SettingsStore::shared().boolValue(u"Brivora.cursorHalo"_s));
  *fakes.pointer = QPointF(40, 50);
  // The tick reads the fake pointer location and moves the halo's point there.
  controller().tickAnimations();
  EXPECT_EQ(controller().scene().currentCursorGlobalPoint, QPointF(40, 50));

  controller().setCursorHaloEnabled(false);
  EXPECT_FALSE(controller().canvasWindows().front()->isVisible());
  EXPECT_FALSE(fakes.pointerMonitor->running);
  // Switching off hides the canvas and stops the monitor at once, but the animation keeps running
  // until the next tick, which then stops it.
  EXPECT_TRUE(controller().isAnimationRunning());
  controller().tickAnimations();
  EXPECT_FALSE(controller().isAnimationRunning());
}

TEST_F(PresentationOverlayControllerTest, monitorsAreInstalledOnceWhateverTurnsOn) {
  controller().setClickRippleEnabled(true);
  controller().setKeystrokeHUDEnabled(true);
  controller().setDrawingToolbarOpen(true);
  // Three features turned on, one monitor start.
  EXPECT_EQ(fakes.pointerMonitor->starts, 1);
}

TEST_F(PresentationOverlayControllerTest, theCanvasesTakeTheMouseOnlyWithThePaletteOpenAndADrawingTool) {
  controller().setSelectedTool(AnnotationToolMode::cursor);
  controller().setDrawingToolbarOpen(true);
  ASSERT_TRUE(controller().paletteWindow());
  EXPECT_TRUE(controller().paletteWindow()->isVisible());
  // The catch window shows only while the palette is open and a drawing tool is chosen: pen shows
  // it, cursor hides it, and closing the palette hides it even with the arrow chosen.
  EXPECT_FALSE(fakes.catcher->isShown());
  controller().setSelectedTool(AnnotationToolMode::pen);
  EXPECT_TRUE(fakes.catcher->isShown());
  controller().setSelectedTool(AnnotationToolMode::cursor);
  EXPECT_FALSE(fakes.catcher->isShown());
  controller().setSelectedTool(AnnotationToolMode::arrow);
  controller().setDrawingToolbarOpen(false);
  EXPECT_FALSE(fakes.catcher->isShown());
  EXPECT_FALSE(controller().paletteWindow()->isVisible());
}

TEST_F(PresentationOverlayControllerTest, thePaletteOpensFirstAtTheTopOfTheMainScreen) {
  controller().toggleDrawingToolbar();
  const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect palette = controller().paletteWindow()->geometry();
  // 620 × 50 unless the tool titles need a wider row, centred either way.
  EXPECT_GE(palette.width(), 620);
  EXPECT_EQ(palette.height(), 50);
  EXPECT_NEAR(palette.center().x(), visible.center().x(), 1);
  EXPECT_EQ(palette.top(), visible.top() + 18);
  EXPECT_EQ(controller().selectedTool(), AnnotationToolMode::highlighter);
  EXPECT_EQ(controller().selectedColor(), AnnotationInkColor::yellow);
}

TEST_F(PresentationOverlayControllerTest, caughtPointerEventsDrawAtTheirRootPoints) {
  controller().setDrawingToolbarOpen(true);
  controller().setSelectedTool(AnnotationToolMode::pen);
  // Root coordinates from the catch window become stroke points; the release at the drag's point
  // adds nothing, so two points are kept.
  fakes.catcher->send(Type::pressed, {10, 20});
  fakes.catcher->send(Type::moved, {30, 40});
  fakes.catcher->send(Type::released, {30, 40});
  ASSERT_EQ(controller().completedStrokes().size(), 1u);
  EXPECT_EQ(controller().completedStrokes()[0].points, (std::vector<QPointF>{{10, 20}, {30, 40}}));
}

TEST_F(PresentationOverlayControllerTest, strokesFollowTheirTools) {
  struct Row {
    AnnotationToolMode tool;
    std::vector<QPointF> gesture;
    std::optional<std::vector<QPointF>> committed;
    AnnotationStroke::Kind kind;
    double alpha;
  };
  // No committed stroke holds the release point: the pen keeps the press and the drags it does not
  // thin away, the arrow and the box the press and the last drag. So 50,50 in the first row and
  // 99,99 in the arrow row never appear. In the second row the repeat at 14,12 and 14.5,12.5, less
  // than a pixel on, are dropped, and 25,45 lies on the line from 20,30 to 30,60. The last box row
  // drags back to its press, so it has no size.
  const Row rows[] = {
      {AnnotationToolMode::pen, {{10, 10}, {14, 12}, {20, 30}, {50, 50}}, {{{10, 10}, {14, 12}, {20, 30}}},
       AnnotationStroke::Kind::pen, 1.0},
      // Drag points that add nothing visible are not kept: a repeat, one
      // closer than a pixel, one on the straight line between its neighbours.
      {AnnotationToolMode::pen, {{10, 10}, {14, 12}, {14, 12}, {14.5, 12.5}, {20, 30}, {25, 45}, {30, 60}, {0, 0}},
       {{{10, 10}, {14, 12}, {30, 60}}}, AnnotationStroke::Kind::pen, 1.0},
      // A click without movement leaves a dot half a point right and up.
      {AnnotationToolMode::pen, {{10, 10}, {10, 10}}, {{{10, 10}, {10.5, 9.5}}}, AnnotationStroke::Kind::pen, 1.0},
      {AnnotationToolMode::highlighter, {{5, 5}, {5, 5}}, {{{5, 5}, {5.5, 4.5}}}, AnnotationStroke::Kind::highlighter,
       0.42},
      {AnnotationToolMode::arrow, {{10, 10}, {40, 10}, {60, 30}, {99, 99}}, {{{10, 10}, {60, 30}}},
       AnnotationStroke::Kind::arrow, 1.0},
      {AnnotationToolMode::rect, {{70, 80}, {20, 30}, {25, 35}}, {{{70, 80}, {20, 30}}}, AnnotationStroke::Kind::rect,
       1.0},
      // Without a drag an arrow or a box would be invisible: nothing is kept.
      {AnnotationToolMode::arrow, {{10, 10}, {10, 10}}, std::nullopt, AnnotationStroke::Kind::arrow, 1.0},
      {AnnotationToolMode::rect, {{10, 10}, {10, 10}}, std::nullopt, AnnotationStroke::Kind::rect, 1.0},
      {AnnotationToolMode::rect, {{10, 10}, {40, 40}, {10, 10}, {10, 10}}, std::nullopt, AnnotationStroke::Kind::rect,
       1.0},
  };
  // Every row draws in green: the committed rgb must match green ink, while alpha comes from the
  // tool, 0.42 for the highlighter and 1 for the rest.
  controller().setSelectedColor(AnnotationInkColor::green);
  for (const Row& row : rows) {
    // Cleared before each row, so every row's stroke is checked on its own.
    controller().clearAllDrawings();
    draw(row.tool, row.gesture);
    // Whether or not anything was committed, the release leaves no active stroke behind.
    EXPECT_FALSE(controller().scene().activeStroke);
    if (!row.committed) {
      EXPECT_TRUE(controller().completedStrokes().empty()) << rawValue(row.tool).toStdString();
      continue;
    }
    ASSERT_EQ(controller().completedStrokes().size(), 1u) << rawValue(row.tool).toStdString();
    const AnnotationStroke& stroke = controller().completedStrokes().front();
    EXPECT_EQ(stroke.points, *row.committed) << rawValue(row.tool).toStdString();
    EXPECT_EQ(stroke.kind, row.kind);
    EXPECT_NEAR(stroke.color.alphaF(), row.alpha, 0.01);
    EXPECT_EQ(stroke.color.rgb(), inkColor(AnnotationInkColor::green).rgb());
  }
}

TEST_F(PresentationOverlayControllerTest, theLaserLeavesATrailThatFadesAndNoStroke) {
  draw(AnnotationToolMode::laser, {{10, 10}, {20, 20}, {30, 30}});
  EXPECT_TRUE(controller().completedStrokes().empty());
  // The release takes the laser head away and adds no trail point; the press and drag points keep
  // the animation running and give the window render an image.
  EXPECT_FALSE(controller().scene().activeLaserHead);
  EXPECT_EQ(controller().scene().laserPoints.size(), 2u);  // the press and the drag
  EXPECT_TRUE(controller().isAnimationRunning());
  EXPECT_TRUE(controller().renderWindowModeAnnotationIfNeeded(QRectF(0, 0, 100, 100), 100, 100));

  // 1.41 seconds on, the next tick has faded the whole trail, the animation stops, and with
  // nothing to draw the window render gives nothing.
  fakes.advance(1.41);
  controller().tickAnimations();
  EXPECT_TRUE(controller().scene().laserPoints.empty());
  EXPECT_FALSE(controller().isAnimationRunning());
  EXPECT_FALSE(controller().renderWindowModeAnnotationIfNeeded(QRectF(0, 0, 100, 100), 100, 100));
}

TEST_F(PresentationOverlayControllerTest, undoRemovesTheLastStrokeAndClearLeavesRipplesAndKeystrokes) {
  controller().setClickRippleEnabled(true);
  controller().setKeystrokeHUDEnabled(true);
  // Undo with no strokes must leave the controller as it was.
  controller().undoLastStroke();  // nothing to undo
  draw(AnnotationToolMode::pen, {{1, 1}, {2, 2}, {3, 3}});
  draw(AnnotationToolMode::rect, {{1, 1}, {9, 9}, {9, 9}});
  controller().undoLastStroke();
  ASSERT_EQ(controller().completedStrokes().size(), 1u);
  EXPECT_EQ(controller().completedStrokes()[0].kind, AnnotationStroke::Kind::pen);

  controller().recordMouseClick({500, 500}, false);
  controller().recordKeystrokeHUD(u"Super+C"_s);
  // Clear removes strokes only; the ripple and the keystroke label stay.
  controller().clearAllDrawings();
  EXPECT_TRUE(controller().completedStrokes().empty());
  EXPECT_EQ(controller().scene().clickRipples.size(), 1u);
  EXPECT_EQ(controller().scene().latestKeystrokeLabel, u"Super+C"_s);
}

TEST_F(PresentationOverlayControllerTest, strokesKeepTheOverlayActiveUntilClearedAndSyncedAgain) {
  controller().setDrawingToolbarOpen(true);
  draw(AnnotationToolMode::pen, {{1, 1}, {2, 2}, {3, 3}});
  // Closing the toolbar with a stroke left keeps the overlay active and the canvas shown; once the
  // strokes are cleared, closing hides it.
  controller().setDrawingToolbarOpen(false);
  EXPECT_TRUE(controller().isAnyFeatureActive());
  EXPECT_TRUE(controller().canvasWindows().front()->isVisible());

  controller().setDrawingToolbarOpen(true);
  controller().clearAllDrawings();
  controller().setDrawingToolbarOpen(false);
  EXPECT_FALSE(controller().canvasWindows().front()->isVisible());
}

TEST_F(PresentationOverlayControllerTest, clicksMakeRipplesExceptOnThePaletteOrWhenSwitchedOff) {
  controller().setDrawingToolbarOpen(true);
  // With ripples switched off a click leaves nothing; switched on, a click inside the palette's
  // frame still leaves nothing.
  controller().recordMouseClick({10, 10}, false);
  EXPECT_TRUE(controller().scene().clickRipples.empty());

  controller().setClickRippleEnabled(true);
  const QRectF palette(controller().paletteWindow()->frameGeometry());
  controller().recordMouseClick(palette.center(), false);
  EXPECT_TRUE(controller().scene().clickRipples.empty());

  *fakes.pointer = QPointF(120, 130);
  // A right press from the monitor makes a ripple at the fake pointer location, stamped with the
  // fake clock and marked as a right click.
  fakes.pointerMonitor->handlers.pressed(GlobalPointerMonitor::Button::right);
  ASSERT_EQ(controller().scene().clickRipples.size(), 1u);
  EXPECT_EQ(controller().scene().clickRipples[0].point, QPointF(120, 130));
  EXPECT_TRUE(controller().scene().clickRipples[0].isRightClick);
  EXPECT_DOUBLE_EQ(controller().scene().clickRipples[0].createdAt, fakes.time->load());
  EXPECT_TRUE(controller().isAnimationRunning());

  // Seventeen ripples shrink to sixteen, and the right click, the oldest, is the one dropped.
  for (int i = 0; i < 16; ++i) controller().recordMouseClick({1.0 + i, 1}, false);
  EXPECT_EQ(controller().scene().clickRipples.size(), 16u);
  EXPECT_FALSE(controller().scene().clickRipples[0].isRightClick);
}

TEST_F(PresentationOverlayControllerTest, pointerMovesFollowTheHaloOnly) {
  controller().setClickRippleEnabled(true);
  const QPointF before = controller().scene().currentCursorGlobalPoint;
  *fakes.pointer = QPointF(77, 88);
  // With only ripples on, a pointer move leaves the halo point alone; once the halo is on, the
  // same move updates it.
  fakes.pointerMonitor->handlers.moved();
  EXPECT_EQ(controller().scene().currentCursorGlobalPoint, before);
  controller().setCursorHaloEnabled(true);
  fakes.pointerMonitor->handlers.moved();
  EXPECT_EQ(controller().scene().currentCursorGlobalPoint, QPointF(77, 88));
}

TEST_F(PresentationOverlayControllerTest, shortcutsShowOnlyWhileTheKeystrokeDisplayIsOn) {
  controller().setClickRippleEnabled(true);
  // With the keystroke display off even a shortcut is ignored; once it is on, plain typing is
  // still ignored and the shortcut shows.
  fakes.keyMonitor->deliver({8, ModifierFlag::command, u"c"_s});
  EXPECT_FALSE(controller().scene().latestKeystrokeLabel);

  controller().setKeystrokeHUDEnabled(true);
  fakes.keyMonitor->deliver({0, 0, u"a"_s});
  EXPECT_FALSE(controller().scene().latestKeystrokeLabel);
  fakes.keyMonitor->deliver({8, ModifierFlag::command, u"c"_s});
  EXPECT_EQ(controller().scene().latestKeystrokeLabel, u"Super+C"_s);

  // The label is still shown 1.6 seconds after the shortcut and gone by 1.7.
  fakes.advance(1.6);
  controller().tickAnimations();
  EXPECT_TRUE(controller().scene().latestKeystrokeLabel);
  fakes.advance(0.1);
  controller().tickAnimations();
  EXPECT_FALSE(controller().scene().latestKeystrokeLabel);
}

TEST_F(PresentationOverlayControllerTest, shutdownHidesEverythingAndASwitchShowsItAgain) {
  controller().setCursorHaloEnabled(true);
  controller().setDrawingToolbarOpen(true);
  // Shutdown hides the canvas and palette and stops the monitor and animation, but keeps the halo
  // switch on; turning another switch on shows the canvas and starts the monitor again.
  controller().shutdown();
  EXPECT_FALSE(controller().canvasWindows().front()->isVisible());
  EXPECT_FALSE(controller().paletteWindow()->isVisible());
  EXPECT_FALSE(fakes.pointerMonitor->running);
  EXPECT_FALSE(controller().isAnimationRunning());
  EXPECT_TRUE(controller().isCursorHaloEnabled());

  controller().setClickRippleEnabled(true);
  EXPECT_TRUE(controller().canvasWindows().front()->isVisible());
  EXPECT_TRUE(fakes.pointerMonitor->running);
}

TEST_F(PresentationOverlayControllerTest, theWindowImageHasThePixelSizeAndOnlyTheDrawings) {
  const QRectF window(100, 100, 200, 100);
  EXPECT_FALSE(controller().renderWindowModeAnnotationIfNeeded(window, 400, 200)) << "nothing drawn yet";

  controller().setSelectedColor(AnnotationInkColor::red);
  draw(AnnotationToolMode::pen, {{150, 150}, {250, 150}, {250, 150}});
  // A window 16 points wide or 16 tall gives no image even with a stroke inside it; 17 by 17 gives
  // one.
  EXPECT_FALSE(controller().renderWindowModeAnnotationIfNeeded(QRectF(0, 0, 16, 300), 32, 600));
  EXPECT_FALSE(controller().renderWindowModeAnnotationIfNeeded(QRectF(0, 0, 300, 16), 600, 32));
  EXPECT_TRUE(controller().renderWindowModeAnnotationIfNeeded(QRectF(0, 0, 17, 17), 34, 34));

  // The window at 100,100, 200 by 100 points, drawn into 400 by 200 pixels, is at scale 2. Global
  // 200,150 becomes local 100,50 and so pixel 200,100 on the stroke. Pixel 200,20 is at global y
  // 110, above the stroke, and pixel 50,100 at global x 125, left of where it starts at 150.
  const auto image = controller().renderWindowModeAnnotationIfNeeded(window, 400, 200);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), QSize(400, 200));
  EXPECT_EQ(image->format(), QImage::Format_ARGB32_Premultiplied);
  // The stroke at global y 150 runs through the window's middle, at twice the scale.
  const QColor ink = inkColor(AnnotationInkColor::red);
  EXPECT_EQ(image->pixelColor(200, 100).rgb(), ink.rgb());
  EXPECT_EQ(image->pixelColor(200, 100).alpha(), 255);
  EXPECT_EQ(image->pixelColor(200, 20).alpha(), 0);
  EXPECT_EQ(image->pixelColor(50, 100).alpha(), 0);
}

TEST_F(PresentationOverlayControllerTest, aWindowImageIsReusedOnlyOnceItsFrameHasLetGoOfIt) {
  const QRectF window(100, 100, 200, 100);
  controller().setSelectedColor(AnnotationInkColor::red);
  draw(AnnotationToolMode::pen, {{150, 150}, {250, 150}, {250, 150}});
  const auto render = [&] { return controller().renderWindowModeAnnotationIfNeeded(window, 400, 200); };

  const uchar* firstBuffer = nullptr;
  {
    const auto first = render();
    ASSERT_TRUE(first);
    // Only the address is kept; the image itself is released when the block ends.
    firstBuffer = first->constBits();
  }
  // Whatever memory a released image gave back is taken here, so only a kept
  // image can come back at the same place.
  QImage elsewhere(400, 200, QImage::Format_ARGB32_Premultiplied);
  elsewhere.fill(Qt::black);
  const auto second = render();
  ASSERT_TRUE(second);
  // The first frame let go of its image, so the second render draws into the same buffer; the
  // third, with the second still held, must get another.
  EXPECT_EQ(second->constBits(), firstBuffer) << "a released image is drawn into again";
  const auto third = render();
  ASSERT_TRUE(third);
  EXPECT_NE(third->constBits(), second->constBits()) << "an image a frame still holds is never drawn over";
  EXPECT_EQ(second->pixelColor(200, 100).rgb(), inkColor(AnnotationInkColor::red).rgb());
  EXPECT_EQ(third->pixelColor(200, 100).rgb(), inkColor(AnnotationInkColor::red).rgb());
  EXPECT_EQ(third->pixelColor(200, 20).alpha(), 0);
}

TEST_F(PresentationOverlayControllerTest, theWindowImageFollowsUndoAndClear) {
  const QRectF window(0, 0, 200, 100);
  const auto render = [&] { return controller().renderWindowModeAnnotationIfNeeded(window, 200, 100); };
  controller().setSelectedColor(AnnotationInkColor::red);
  draw(AnnotationToolMode::pen, {{20, 50}, {80, 50}, {80, 50}});
  draw(AnnotationToolMode::pen, {{120, 50}, {180, 50}, {180, 50}});
  {
    const auto both = render();
    ASSERT_TRUE(both);
    EXPECT_EQ(both->pixelColor(50, 50).alpha(), 255);
    EXPECT_EQ(both->pixelColor(150, 50).alpha(), 255);
  }
  // After the undo only the first stroke may show in the window image.
  controller().undoLastStroke();
  {
    const auto first = render();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixelColor(50, 50).alpha(), 255);
    EXPECT_EQ(first->pixelColor(150, 50).alpha(), 0) << "the undone stroke is still recorded";
  }
  // The halo gives the scene something to draw after the clear, so the render still returns an
  // image; at 500,500 it lies outside the 200 by 100 window and leaves pixel 50,50 untouched.
  controller().setCursorHaloEnabled(true);  // something still to draw after the clear
  *fakes.pointer = QPointF(500, 500);
  controller().tickAnimations();
  controller().clearAllDrawings();
  const auto cleared = render();
  ASSERT_TRUE(cleared);
  EXPECT_EQ(cleared->pixelColor(50, 50).alpha(), 0) << "a cleared stroke is still recorded";
}

TEST_F(PresentationOverlayControllerTest, theWriterQueueGetsItsImageWhileTheMainThreadIsBusy) {
  draw(AnnotationToolMode::pen, {{10, 10}, {90, 90}, {90, 90}});
  // The main thread waits here, as it would while busy or while waiting on
  // the writer queue itself; the image must come all the same.
  std::future<std::optional<QImage>> image = std::async(std::launch::async, [this] {
    // Called from another thread while the main thread blocks in wait_for below, so the render has
    // to finish without the main thread running anything.
    return controller().renderWindowModeAnnotationIfNeeded(QRectF(0, 0, 100, 100), 100, 100);
  });
  ASSERT_EQ(image.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the render waits for the main thread";
  EXPECT_TRUE(image.get());
}
