// The geometry of the area frame: the screens' union, the move pill, the
// strips, the role of a press and the clamped drag.
#include "overlay/area/AreaGrabHandlesController.h"

#include <gtest/gtest.h>

namespace {

using Controller = AreaGrabHandlesController;
using Screen = Controller::Screen;
using Kind = Controller::StripKind;
using Role = AreaDragRole;

// The main screen, flagged true, at the root origin; the drag rows below rely on its top at 0 and
// its bottom at 1080.
const QRectF leftFrame(0, 0, 1920, 1080);
// Its top at 360 lies inside the left screen's height, so the union's top stays at 0 while its
// right edge moves out to 3200.
const QRectF rightFrame(1920, 360, 1280, 720);  // lower, bottoms aligned
const std::vector<Screen> oneScreen{{leftFrame, true}};
const std::vector<Screen> twoScreens{{leftFrame, true}, {rightFrame, false}};
// Shared by the pill, strip and role tables below, so each of their expected numbers is measured
// from these four edges.
const QRectF area(100, 580, 400, 300);  // left 100, top 580, right 500, bottom 880

TEST(AreaGrabGeometry, theUnionCoversEveryScreen) {
  // Side by side: x runs 0 to 3200, and y runs 0 to 1080 because the right screen's span 360 to
  // 1080 adds nothing.
  EXPECT_EQ(Controller::allDisplaysUnionBounds(twoScreens), QRectF(0, 0, 3200, 1080));
  EXPECT_EQ(Controller::allDisplaysUnionBounds({{leftFrame, true}, {QRectF(0, 1080, 1920, 1080), false}}),
            QRectF(0, 0, 1920, 2160));
  // An empty screen list still yields a 1920 × 1080 rectangle at the origin, not an empty one.
  EXPECT_EQ(Controller::allDisplaysUnionBounds({}), QRectF(0, 0, 1920, 1080));
}

// One case for the move pill: the area, an optional screen that replaces the looked-up one, and
// the pill's expected rectangle.
struct PillRow {
  const char* name;
  QRectF rect;
  std::optional<Screen> screen;
  QRectF expected;
};

// The pill is centred on the area and is 30 high. Its width grows with the area, from 180 up to
// 280. For the first row, the centre 300 minus half of 280 gives x 160, and the top 580 minus a 10
// gap minus 30 gives y 540. When there is no room above, it sits inside the area, its bottom 68
// below the top (30 + 68 = 98). A short area instead puts its bottom 24 above the area's bottom
// (80 − 24 = 56). In the halves row, x is −60.5 + 200 − 140 = −0.5, which becomes −1, and y is
// 540.5, which becomes 541.
TEST(AreaGrabGeometry, theMovePillFloatsAboveTheAreaOrSitsInsideItsTop) {
  const PillRow rows[] = {
      {"room above: 10 over the area, 290 - 110 capped at 280", area, std::nullopt, {160, 540, 280, 30}},
      {"a narrow area gets 180", {100, 580, 250, 300}, std::nullopt, {135, 540, 180, 30}},
      {"a wide area gets at most 280", {0, 780, 1000, 300}, std::nullopt, {360, 740, 280, 30}},
      {"no room above: its bottom 68 below the top", {100, 30, 400, 250}, std::nullopt, {160, 68, 280, 30}},
      {"no room above, short area: 24 above the bottom", {100, 20, 400, 60}, std::nullopt, {160, 26, 280, 30}},
      {"a given screen decides the room", area, Screen{{0, 560, 1920, 520}, false}, {160, 618, 280, 30}},
      {"halves round away from zero", {-60.5, 580.5, 400, 300}, std::nullopt, {-1, 541, 280, 30}},
  };
  for (const auto& row : rows) {
    // Every row uses the single main screen as the screen list, so only the optional screen field
    // can change the room above.
    EXPECT_EQ(Controller::computeMoveBadgeScreenRect(row.rect, row.screen, oneScreen), row.expected) << row.name;
  }
}

// Edge strips are 30 thick, with 20 inside the frame and 10 outside, and run 10 past each end: the
// left edge starts at 100 − 10 = 90 and is 300 + 20 tall. Corners are 44 square with 32 inside:
// 100 − 12 = 88. The move strip takes the pill's rectangle.
TEST(AreaGrabGeometry, stripsLieAlongTheFrameMostlyInside) {
  const std::pair<Kind, QRectF> rows[] = {
      {Kind::leftEdge, {90, 570, 30, 320}},         {Kind::rightEdge, {480, 570, 30, 320}},
      {Kind::topEdge, {90, 570, 420, 30}},          {Kind::bottomEdge, {90, 860, 420, 30}},
      {Kind::topLeftCorner, {88, 568, 44, 44}},     {Kind::topRightCorner, {468, 568, 44, 44}},
      {Kind::bottomLeftCorner, {88, 848, 44, 44}},  {Kind::bottomRightCorner, {468, 848, 44, 44}},
      {Kind::moveBadge, {160, 540, 280, 30}},
  };
  for (const auto& [kind, expected] : rows) {
    EXPECT_EQ(Controller::stripFrame(kind, area, oneScreen), expected) << "strip " << static_cast<int>(kind);
  }
}

// Edges sit at level 27 and every other kind at 28, so where a corner overlaps an edge, the corner
// gets the press.
TEST(AreaGrabGeometry, cornersAndTheMoveStripAreAboveTheEdges) {
  for (const Kind kind : allCases(Kind{})) {
    const bool edge = kind == Kind::leftEdge || kind == Kind::rightEdge || kind == Kind::topEdge ||
                      kind == Kind::bottomEdge;
    EXPECT_EQ(Controller::normalLevel(kind), edge ? 27 : 28) << static_cast<int>(kind);
  }
}

// One case for the press rule: the strip pressed, the press point in screen coordinates, and the
// role it should resolve to.
struct RoleRow {
  Kind kind;
  QPointF point;
  Role expected;
};

// Corner strips and the move strip keep their own role wherever the press lands, even at (0, 0).
// An edge press turns into the nearer corner's role when it lies within 36 of that corner along
// the edge. For example, 616 − 580 = 36 gives topLeft, 617 gives 37 and stays left, and 880 − 865
// = 15 gives bottomRight.
TEST(AreaGrabGeometry, aPressNearACornerTakesTheCorner) {
  const RoleRow rows[] = {
      {Kind::moveBadge, {100, 580}, Role::moveBox},
      {Kind::topLeftCorner, {300, 780}, Role::topLeft},
      {Kind::topRightCorner, {0, 0}, Role::topRight},
      {Kind::bottomLeftCorner, {0, 0}, Role::bottomLeft},
      {Kind::bottomRightCorner, {0, 0}, Role::bottomRight},
      {Kind::leftEdge, {100, 730}, Role::left},
      {Kind::leftEdge, {100, 610}, Role::topLeft},
      {Kind::leftEdge, {100, 616}, Role::topLeft},  // exactly 36 away
      {Kind::leftEdge, {100, 617}, Role::left},
      {Kind::rightEdge, {480, 865}, Role::bottomRight},
      {Kind::rightEdge, {500, 730}, Role::right},
      {Kind::topEdge, {300, 580}, Role::top},
      {Kind::topEdge, {480, 590}, Role::topRight},
      {Kind::bottomEdge, {300, 880}, Role::bottom},
      {Kind::bottomEdge, {120, 870}, Role::bottomLeft},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Controller::resolveRole(row.kind, row.point, area), row.expected)
        << "strip " << static_cast<int>(row.kind) << " at " << row.point.x() << ", " << row.point.y();
  }
}

// One case for a drag: the role, the rectangle at press time, the total pointer delta since the
// press, and the expected rectangle.
struct DragRow {
  const char* name;
  Role role;
  QRectF start;
  QPointF delta;
  QRectF expected;
};

// Resizing keeps at least 160 × 120, and the minimum wins even over the union: in that row the
// left edge can reach only 150 − 160 = −10. The new edge is clamped to the two screens' union,
// 0..3200 by 0..1080. Moving keeps the size and clamps the position to the union. It also keeps
// the top below the top of the screen that holds most of the area: at x 1900, 580 of the 600 width
// lie on the right screen, so y 80 is raised to 360. An area taller than that screen's 720 is held
// by the union alone. Outward rounding turns right 1050.4 into 1051 and bottom 759.8 into 760.
TEST(AreaGrabGeometry, aDragStaysWithinTheScreensAndAboveTheMinimumSize) {
  const QRectF s(400, 380, 600, 400);  // right 1000, bottom 780
  const DragRow rows[] = {
      {"right edge past the minimum", Role::right, s, {-500, 0}, {400, 380, 160, 400}},
      {"right edge past the union", Role::right, s, {3000, 0}, {400, 380, 2800, 400}},
      {"top edge down past the minimum", Role::top, s, {0, 400}, {400, 660, 600, 120}},
      {"top edge past the union", Role::top, s, {0, -1000}, {400, 0, 600, 780}},
      {"left edge past the union", Role::left, s, {-1000, 0}, {0, 380, 1000, 400}},
      {"the minimum wins over the union", Role::left, {50, 380, 100, 400}, {-100, 0}, {-10, 380, 160, 400}},
      {"bottom edge past the union", Role::bottom, s, {0, 1000}, {400, 380, 600, 700}},
      {"a corner moves two edges", Role::topLeft, s, {1000, 1000}, {840, 660, 160, 120}},
      {"edges land on whole points outward", Role::bottomRight, s, {50.4, -20.2}, {400, 380, 651, 380}},
      {"moving up stops at the screen's top", Role::moveBox, s, {0, -500}, {400, 0, 600, 400}},
      {"moving left stops at the union", Role::moveBox, s, {-1000, 0}, {0, 380, 600, 400}},
      {"moving onto the neighbour screen", Role::moveBox, s, {1500, 0}, {1900, 380, 600, 400}},
      {"kept below the top of the screen holding most of it", Role::moveBox, s, {1500, -300},
       {1900, 360, 600, 400}},
      {"too tall for its screen: only the union holds it", Role::moveBox, {1950, 80, 600, 1000}, {0, -50},
       {1950, 30, 600, 1000}},
  };
  for (const auto& row : rows) {
    // Both screens are passed in, so moves can cross onto the right screen and the union reaches x
    // 3200.
    EXPECT_EQ(Controller::draggedAreaRect(row.role, row.start, row.delta, twoScreens), row.expected) << row.name;
  }
}

// Corners get a crosshair, vertical edges get left-right arrows, horizontal edges get up-down
// arrows, the move strip gets an open hand, and no role gets the plain arrow.
TEST(AreaGrabGeometry, eachRoleShowsItsCursor) {
  using Cursor = PointerCatchWindow::Cursor;
  const std::pair<Role, Cursor> rows[] = {
      {Role::topLeft, Cursor::crosshair},        {Role::topRight, Cursor::crosshair},
      {Role::bottomLeft, Cursor::crosshair},     {Role::bottomRight, Cursor::crosshair},
      {Role::left, Cursor::resizeLeftRight},     {Role::right, Cursor::resizeLeftRight},
      {Role::top, Cursor::resizeUpDown},         {Role::bottom, Cursor::resizeUpDown},
      {Role::moveBox, Cursor::openHand},         {Role::none, Cursor::arrow},
  };
  for (const auto& [role, cursor] : rows) EXPECT_EQ(cursorFor(role), cursor) << static_cast<int>(role);
}

}  // namespace
