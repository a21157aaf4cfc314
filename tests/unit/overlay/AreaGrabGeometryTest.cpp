// The geometry of the area frame: the screens' union, the move pill, the
// strips, the role of a press and the clamped drag.
#include "overlay/area/AreaGrabHandlesController.h"

#include <gtest/gtest.h>

namespace {

using Controller = AreaGrabHandlesController;
using Screen = Controller::Screen;
using Kind = Controller::StripKind;
using Role = AreaDragRole;

const QRectF leftFrame(0, 0, 1920, 1080);
const QRectF rightFrame(1920, 0, 1280, 720);
const std::vector<Screen> oneScreen{{leftFrame, true}};
const std::vector<Screen> twoScreens{{leftFrame, true}, {rightFrame, false}};
const QRectF area(100, 200, 400, 300);  // minX 100, minY 200, maxX 500, maxY 500

TEST(AreaGrabGeometry, theUnionCoversEveryScreen) {
  EXPECT_EQ(Controller::allDisplaysUnionBounds(twoScreens), QRectF(0, 0, 3200, 1080));
  EXPECT_EQ(Controller::allDisplaysUnionBounds({{leftFrame, true}, {QRectF(0, 1080, 1920, 1080), false}}),
            QRectF(0, 0, 1920, 2160));
  EXPECT_EQ(Controller::allDisplaysUnionBounds({}), QRectF(0, 0, 1920, 1080));
}

struct PillRow {
  const char* name;
  QRectF rect;
  std::optional<Screen> screen;
  QRectF expected;
};

TEST(AreaGrabGeometry, theMovePillFloatsAboveTheAreaOrSitsInsideItsTop) {
  const PillRow rows[] = {
      {"room above: 10 over the area, 290 - 110 capped at 280", area, std::nullopt, {160, 510, 280, 30}},
      {"a narrow area gets 180", {100, 200, 250, 300}, std::nullopt, {135, 510, 180, 30}},
      {"a wide area gets at most 280", {0, 0, 1000, 300}, std::nullopt, {360, 310, 280, 30}},
      {"no room above: 68 below the top", {100, 800, 400, 250}, std::nullopt, {160, 982, 280, 30}},
      {"no room above, short area: 24 above the bottom", {100, 1000, 400, 60}, std::nullopt, {160, 1024, 280, 30}},
      {"a given screen decides the room", area, Screen{{0, 0, 1920, 520}, false}, {160, 432, 280, 30}},
      {"halves round away from zero", {-60.5, 199.5, 400, 300}, std::nullopt, {-1, 510, 280, 30}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Controller::computeMoveBadgeScreenRect(row.rect, row.screen, oneScreen), row.expected) << row.name;
  }
}

TEST(AreaGrabGeometry, stripsLieAlongTheFrameMostlyInside) {
  const std::pair<Kind, QRectF> rows[] = {
      {Kind::leftEdge, {90, 190, 30, 320}},         {Kind::rightEdge, {480, 190, 30, 320}},
      {Kind::topEdge, {90, 480, 420, 30}},          {Kind::bottomEdge, {90, 190, 420, 30}},
      {Kind::topLeftCorner, {88, 468, 44, 44}},     {Kind::topRightCorner, {468, 468, 44, 44}},
      {Kind::bottomLeftCorner, {88, 188, 44, 44}},  {Kind::bottomRightCorner, {468, 188, 44, 44}},
      {Kind::moveBadge, {160, 510, 280, 30}},
  };
  for (const auto& [kind, expected] : rows) {
    EXPECT_EQ(Controller::stripFrame(kind, area, oneScreen), expected) << "strip " << static_cast<int>(kind);
  }
}

TEST(AreaGrabGeometry, cornersAndTheMoveStripAreAboveTheEdges) {
  for (const Kind kind : allCases(Kind{})) {
    const bool edge = kind == Kind::leftEdge || kind == Kind::rightEdge || kind == Kind::topEdge ||
                      kind == Kind::bottomEdge;
    EXPECT_EQ(Controller::normalLevel(kind), edge ? 27 : 28) << static_cast<int>(kind);
  }
}

struct RoleRow {
  Kind kind;
  QPointF point;
  Role expected;
};

TEST(AreaGrabGeometry, aPressNearACornerTakesTheCorner) {
  const RoleRow rows[] = {
      {Kind::moveBadge, {100, 500}, Role::moveBox},
      {Kind::topLeftCorner, {300, 300}, Role::topLeft},
      {Kind::topRightCorner, {0, 0}, Role::topRight},
      {Kind::bottomLeftCorner, {0, 0}, Role::bottomLeft},
      {Kind::bottomRightCorner, {0, 0}, Role::bottomRight},
      {Kind::leftEdge, {100, 350}, Role::left},
      {Kind::leftEdge, {100, 470}, Role::topLeft},
      {Kind::leftEdge, {100, 464}, Role::topLeft},  // exactly 36 away
      {Kind::leftEdge, {100, 463}, Role::left},
      {Kind::rightEdge, {480, 215}, Role::bottomRight},
      {Kind::rightEdge, {500, 350}, Role::right},
      {Kind::topEdge, {300, 500}, Role::top},
      {Kind::topEdge, {480, 490}, Role::topRight},
      {Kind::bottomEdge, {300, 200}, Role::bottom},
      {Kind::bottomEdge, {120, 210}, Role::bottomLeft},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Controller::resolveRole(row.kind, row.point, area), row.expected)
        << "strip " << static_cast<int>(row.kind) << " at " << row.point.x() << ", " << row.point.y();
  }
}

struct DragRow {
  const char* name;
  Role role;
  QRectF start;
  QPointF delta;
  QRectF expected;
};

TEST(AreaGrabGeometry, aDragStaysWithinTheScreensAndAboveTheMinimumSize) {
  const QRectF s(400, 300, 600, 400);  // maxX 1000, maxY 700
  const DragRow rows[] = {
      {"right edge past the minimum", Role::right, s, {-500, 0}, {400, 300, 160, 400}},
      {"right edge past the union", Role::right, s, {3000, 0}, {400, 300, 2800, 400}},
      {"top edge down past the minimum", Role::top, s, {0, -400}, {400, 300, 600, 120}},
      {"top edge past the union", Role::top, s, {0, 1000}, {400, 300, 600, 780}},
      {"left edge past the union", Role::left, s, {-1000, 0}, {0, 300, 1000, 400}},
      {"the minimum wins over the union", Role::left, {50, 300, 100, 400}, {-100, 0}, {-10, 300, 160, 400}},
      {"bottom edge past the union", Role::bottom, s, {0, -1000}, {400, 0, 600, 700}},
      {"a corner moves two edges", Role::topLeft, s, {1000, -1000}, {840, 300, 160, 120}},
      {"edges land on whole points outward", Role::bottomRight, s, {50.4, 20.2}, {400, 320, 651, 380}},
      {"moving up stops at the screen's top", Role::moveBox, s, {0, 500}, {400, 680, 600, 400}},
      {"moving left stops at the union", Role::moveBox, s, {-1000, 0}, {0, 300, 600, 400}},
      {"moving onto the neighbour screen", Role::moveBox, s, {1500, 0}, {1900, 300, 600, 400}},
      {"kept below the top of the screen holding most of it", Role::moveBox, s, {1500, 300},
       {1900, 320, 600, 400}},
      {"too tall for its screen: only the union holds it", Role::moveBox, {1950, 0, 600, 1000}, {0, 50},
       {1950, 50, 600, 1000}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Controller::draggedAreaRect(row.role, row.start, row.delta, twoScreens), row.expected) << row.name;
  }
}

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
