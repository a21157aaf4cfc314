// The rule for the screen that holds a rectangle.
#include "overlay/area/AreaGrabHandlesController.h"

#include <gtest/gtest.h>

namespace {

using Screen = AreaGrabHandlesController::Screen;

// The main screen of these rows, spanning x 0 to 1920.
const QRectF left(0, 0, 1920, 1080);
// Shares the left screen's top and starts where it ends, at x 1920.
const QRectF right(1920, 0, 1280, 720);
// Sits directly above the left screen, with a negative top.
const QRectF above(0, -1080, 1920, 1080);

struct SafeBoundsRow {
  const char* name;
  std::optional<QRectF> rect;
  std::optional<Screen> screen;
  std::vector<Screen> screens;
  QRectF expected;
};

// A given screen wins outright. Otherwise the screen with the largest overlap area wins. For
// example, 1800..2200 overlaps the left screen by 120 and the right by 280, so the right wins. A
// tie (1820..2020 gives 100 each) goes to the screen listed first. Touching at x 3200 counts as no
// overlap. With no overlap or no rectangle, the main screen is used, else the first screen. With
// no screens, a 1920 × 1080 rectangle at the origin is returned.
TEST(AreaGrabHandlesController, clampedSafeBoundsFindsTheScreenThatHoldsTheRectangle) {
  const SafeBoundsRow rows[] = {
      {"a given screen wins over the overlap", QRectF(100, 100, 200, 200), Screen{right, false},
       {{left, true}, {right, false}}, right},
      {"the screen with the larger overlap", QRectF(1800, 100, 400, 300), std::nullopt,
       {{left, true}, {right, false}}, right},
      {"a tie goes to the earlier screen", QRectF(1820, 100, 200, 300), std::nullopt,
       {{right, false}, {left, true}}, right},
      {"a tie goes to the earlier screen, either order", QRectF(1820, 100, 200, 300), std::nullopt,
       {{left, false}, {right, true}}, left},
      {"a rectangle on no screen gets the main screen", QRectF(5000, 5000, 100, 100), std::nullopt,
       {{left, false}, {right, true}}, right},
      {"touching an edge is no overlap", QRectF(3200, 100, 100, 100), std::nullopt,
       {{right, false}, {left, true}}, left},
      {"without a main screen the first one", QRectF(5000, 5000, 100, 100), std::nullopt,
       {{above, false}, {left, false}}, above},
      {"no rectangle gives the main screen", std::nullopt, std::nullopt, {{left, false}, {right, true}}, right},
      {"no screens at all", QRectF(100, 100, 200, 200), std::nullopt, {}, QRectF(0, 0, 1920, 1080)},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(AreaGrabHandlesController::clampedSafeBounds(row.rect, row.screen, row.screens), row.expected)
        << row.name;
  }
}

}  // namespace
