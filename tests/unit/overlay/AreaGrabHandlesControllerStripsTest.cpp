// The strips of the area frame: shown, placed and stacked by update, and
// dragged through their pointer events.
#include "FakePointerCatchWindow.h"
#include "overlay/area/AreaGrabHandlesController.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Controller = AreaGrabHandlesController;
using Kind = Controller::StripKind;
using Type = PointerCatchWindow::Event::Type;
using Cursor = PointerCatchWindow::Cursor;

// The area the strips are placed around after update, in the screen's coordinates.
const QRectF area(100, 580, 400, 300);  // right 500, bottom 880

// The controller takes two functions: one that returns the screen list (one main 1920 × 1080
// screen here) and a factory for strip windows. The factory names each fake by its creation index,
// so the log reads "show 3", "lower 3" and so on.
class AreaGrabStrips : public ::testing::Test {
 protected:
  void SetUp() override {
    controller = std::make_unique<Controller>(
        [] { return std::vector<Controller::Screen>{{QRectF(0, 0, 1920, 1080), true}}; },
        [this] {
          auto strip = std::make_unique<FakePointerCatchWindow>(log, std::to_string(strips.size()));
          // The fixture keeps only a raw pointer, because the unique_ptr is handed to the
          // controller.
          strips.push_back(strip.get());
          return strip;
        });
    // Every reported area rectangle is recorded in order, so a test can check each drag step.
    controller->onAreaRectChanged = [this](const QRectF& rect) { reported.push_back(rect); };
    controller->onDraggingStateChanged = [this](bool dragging) { draggingStates.push_back(dragging); };
  }

  // This relies on the strips being created in kind order, so that a kind's integer value is its
  // index in strips.
  FakePointerCatchWindow& strip(Kind kind) { return *strips[static_cast<size_t>(kind)]; }
  // Counts the exact log lines that match, for example how many times one strip was lowered.
  long logged(const std::string& line) const { return std::count(log.begin(), log.end(), line); }

  std::vector<std::string> log;
  std::vector<FakePointerCatchWindow*> strips;
  std::unique_ptr<Controller> controller;
  std::vector<QRectF> reported;
  std::vector<bool> draggingStates;
};

// Construction creates all nine strips but shows none and logs nothing. Before the first update,
// the area is 200, 200, 1280 × 720.
TEST_F(AreaGrabStrips, areCreatedHiddenOnePerKind) {
  ASSERT_EQ(strips.size(), 9u);
  EXPECT_FALSE(controller->isVisibleState());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(controller->currentAreaRect(), QRectF(200, 200, 1280, 720));
}

TEST_F(AreaGrabStrips, showOnceInKindOrderAroundTheArea) {
  // The first visible update shows each strip once, in kind order, and places each one at
  // stripFrame rounded to whole points.
  controller->update(area, true, false, false);
  const std::vector<std::string> shown{"show 0", "show 1", "show 2", "show 3", "show 4",
                                       "show 5", "show 6", "show 7", "show 8"};
  EXPECT_EQ(log, shown);
  EXPECT_TRUE(controller->isVisibleState());
  EXPECT_EQ(strip(Kind::leftEdge).geometry(), QRect(90, 570, 30, 320));
  EXPECT_EQ(strip(Kind::moveBadge).geometry(), QRect(160, 540, 280, 30));

  log.clear();
  const QRectF moved(300, 580, 400, 300);
  // While already visible, an update only moves the strips and logs nothing.
  controller->update(moved, true, false, false);
  EXPECT_TRUE(log.empty()) << "shown again";
  // An empty screen list is enough here, because only the move strip depends on the screens.
  EXPECT_EQ(strip(Kind::leftEdge).geometry(), Controller::stripFrame(Kind::leftEdge, moved, {}).toRect());
  EXPECT_EQ(controller->currentAreaRect(), moved);
}

TEST_F(AreaGrabStrips, whileDraggingChangeLevelsButStayInPlace) {
  controller->update(area, true, false, false);
  log.clear();
  const QRectF moved(300, 530, 400, 300);
  // With the last two flags set, the new area is taken as current, but every strip keeps its old
  // geometry. Each strip is lowered exactly once and reports level 0.
  controller->update(moved, true, true, true);
  EXPECT_EQ(controller->currentAreaRect(), moved);
  for (const Kind kind : allCases(Kind{})) {
    EXPECT_EQ(controller->stripLevel(kind), 0);
    EXPECT_EQ(strip(kind).geometry(), Controller::stripFrame(kind, area, {}).toRect()) << static_cast<int>(kind);
    EXPECT_EQ(logged("lower " + std::to_string(static_cast<int>(kind))), 1);
  }

  log.clear();
  // Clearing those flags moves the strips to the new area and restores level 27 for edges and 28
  // for the rest.
  controller->update(moved, true, false, false);
  EXPECT_EQ(strip(Kind::rightEdge).geometry(), Controller::stripFrame(Kind::rightEdge, moved, {}).toRect());
  EXPECT_EQ(controller->stripLevel(Kind::rightEdge), 27);
  EXPECT_EQ(controller->stripLevel(Kind::topLeftCorner), 28);
  // Raised edges first, so the corners end above them.
  EXPECT_EQ(log.front(), "raise 0");
  EXPECT_EQ(log.back(), "raise 8");

  log.clear();
  // A repeated update with the same levels logs nothing, so a level is set only when it changes.
  controller->update(moved, true, false, false);
  EXPECT_TRUE(log.empty()) << "a level that did not change was set again";
}

TEST_F(AreaGrabStrips, droppedBehindWhenFirstShownStayBelow) {
  // On a first show with the third flag set, each strip is shown and then lowered.
  controller->update(area, true, true, false);
  EXPECT_EQ(logged("show 4"), 1);
  EXPECT_EQ(logged("lower 4"), 1);
}

TEST_F(AreaGrabStrips, hideOnlyWhenShown) {
  // Hiding strips that were never shown logs nothing. Once they are shown, hiding logs one "hide"
  // per strip, starting at 0.
  controller->update(area, false, false, false);
  EXPECT_TRUE(log.empty());
  controller->update(area, true, false, false);
  log.clear();
  controller->update(area, false, false, false);
  EXPECT_EQ(log.size(), 9u);
  EXPECT_EQ(log.front(), "hide 0");
  EXPECT_FALSE(controller->isVisibleState());
  EXPECT_FALSE(strip(Kind::moveBadge).isShown());
}

TEST_F(AreaGrabStrips, theRightEdgeDragsToTheMinimumWidthAndTheStripsFollowAtRelease) {
  controller->update(area, true, false, false);
  FakePointerCatchWindow& right = strip(Kind::rightEdge);
  // A false last argument sends the event without a press held, so this only sets the hover
  // cursor.
  right.send(Type::entered, QPointF(495, 730), false);
  EXPECT_EQ(right.cursor, Cursor::resizeLeftRight);
  right.send(Type::pressed, QPointF(495, 730));
  // The total delta since the press is −200, so the width is 400 − 200 = 200. The next move gives
  // −400, and the width is clamped to 160.
  right.send(Type::moved, QPointF(295, 728));
  right.send(Type::moved, QPointF(95, 728));
  right.send(Type::released, QPointF(95, 728));

  EXPECT_EQ(draggingStates, (std::vector<bool>{true, false}));
  EXPECT_EQ(reported, (std::vector<QRectF>{{100, 580, 200, 300}, {100, 580, 160, 300}}));
  EXPECT_EQ(controller->currentAreaRect(), QRectF(100, 580, 160, 300));
  // The strip follows only at release: its x is the new right edge, 100 + 160 = 260, minus 20.
  EXPECT_EQ(right.geometry(), QRect(240, 570, 30, 320));
  EXPECT_EQ(right.cursor, Cursor::arrow);
}

TEST_F(AreaGrabStrips, anEdgePressNearACornerResizesAsTheCorner) {
  controller->update(area, true, false, false);
  FakePointerCatchWindow& top = strip(Kind::topEdge);
  // The hover point is 10 from the top-left corner, within the 36 band, so the top edge already
  // shows the corner's crosshair.
  top.send(Type::moved, QPointF(110, 585), false);
  EXPECT_EQ(top.cursor, Cursor::crosshair);
  top.send(Type::pressed, QPointF(110, 585));
  // The delta is −50, −50, applied to both the top and left edges: 50, 530, 450 × 350.
  top.send(Type::moved, QPointF(60, 535));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported.back(), QRectF(50, 530, 450, 350));
}

TEST_F(AreaGrabStrips, theMoveStripMovesTheAreaWithAClosedHand) {
  controller->update(area, true, false, false);
  FakePointerCatchWindow& move = strip(Kind::moveBadge);
  move.send(Type::moved, QPointF(300, 555), false);
  EXPECT_EQ(move.cursor, Cursor::openHand);
  move.send(Type::pressed, QPointF(300, 555));
  EXPECT_EQ(move.cursor, Cursor::closedHand);
  // During a drag, leaving the strip does not change the cursor.
  move.send(Type::exited, QPointF(300, 380), false);
  EXPECT_EQ(move.cursor, Cursor::closedHand) << "the cursor changed during a drag";
  // The delta is +50, −675, giving y −95, which stops at the screen's top 0. So the area becomes
  // 150, 0.
  move.send(Type::moved, QPointF(350, -120));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported.back(), QRectF(150, 0, 400, 300)) << "not stopped at the screen's top";
}

TEST_F(AreaGrabStrips, otherButtonsAndStrayReleasesDoNothing) {
  controller->update(area, true, false, false);
  FakePointerCatchWindow& left = strip(Kind::leftEdge);
  // The press carries a false flag, so no drag starts, and the later release has no drag to end.
  // No rectangle and no dragging state are reported.
  left.send(Type::pressed, QPointF(100, 730), false);
  left.send(Type::moved, QPointF(50, 730), false);
  left.send(Type::released, QPointF(50, 730));
  EXPECT_TRUE(reported.empty());
  EXPECT_TRUE(draggingStates.empty());
}

}  // namespace
