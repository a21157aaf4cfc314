#include "app/panels/ControlBarPlacement.h"
#include "app/panels/StatusPanelPlacement.h"

#include <gtest/gtest.h>

// All rectangles are in root coordinates (y down): x, y is the top left
// corner.
namespace {

const QRectF visible(0, 0, 1440, 875);

// A bar created at its place: centred, 26 above the visible bottom.
ControlBarPlacement createdBar(const QSizeF& fitting = {900, 80}) {
  ControlBarPlacement placement;
  placement.creationFrame(fitting, visible);
  return placement;
}

TEST(ControlBarPlacement, creationCentresTheBarAboveTheBottomWithTheFullMinimumSize) {
  struct Case {
    QSizeF fitting;
    QRectF expected;
  };
  const Case cases[] = {
      {{900, 80}, {270, 875 - 26 - 80, 900, 80}},
      {{500, 40}, {280, 875 - 26 - 78, 880, 78}},  // minimums 880 × 78 at creation
      {{881.5, 78.5}, {279.25, 875 - 26 - 78.5, 881.5, 78.5}},  // no rounding at creation
  };
  for (const Case& c : cases) {
    ControlBarPlacement placement;
    EXPECT_EQ(placement.creationFrame(c.fitting, visible), c.expected);
    EXPECT_EQ(placement.lastExpandedBarFrame(), c.expected);
    EXPECT_FALSE(placement.lastLayoutCollapsed().has_value());
  }
}

TEST(ControlBarPlacement, aMeasurementOfTheOtherLayoutsWidthIsRetriedTwice) {
  struct Case {
    bool collapsed;
    double width;
    int attempt;
    bool retry;
  };
  const Case cases[] = {
      {false, 500, 0, true},  {false, 500, 1, true},  {false, 500, 2, false}, {false, 560, 0, false},
      {false, 900, 0, false}, {true, 900, 0, true},   {true, 900, 1, true},   {true, 900, 2, false},
      {true, 560, 0, false},  {true, 100, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ControlBarPlacement::needsRetry(c.collapsed, c.width, c.attempt), c.retry)
        << c.collapsed << " " << c.width << " " << c.attempt;
  }
}

TEST(ControlBarPlacement, collapsingPutsThePillOnTheFoldButtonAndExpandingPutsTheFoldButtonOnThePill) {
  ControlBarPlacement placement = createdBar();  // 270, 769, 900 × 80: top 769, right 1170
  const QRectF pill = placement.fit(true, {100, 44}, {270, 769, 900, 80}, visible);
  // Centre at (1170 − 48, 769 + 39) = (1122, 808).
  EXPECT_EQ(pill, QRectF(1072, 786, 100, 44));
  EXPECT_EQ(placement.lastCollapsedBarFrame(), pill);
  EXPECT_EQ(placement.lastLayoutCollapsed(), true);

  const QRectF full = placement.fit(false, {900, 80}, pill, visible);
  // Fold button (right − 48, top + 39) on the pill's centre (1122, 808).
  EXPECT_EQ(full, QRectF(270, 769, 900, 80));
  EXPECT_EQ(placement.lastExpandedBarFrame(), full);
  EXPECT_EQ(placement.lastLayoutCollapsed(), false);
}

TEST(ControlBarPlacement, aFittedFrameIsRoundedAtItsLowerLeftCorner) {
  ControlBarPlacement placement = createdBar();
  // Centred on (1122, 808) the pill spans 785.7 to 830.3: its bottom rounds
  // to 830 and its height to 45, so its top is 785, not 786.
  EXPECT_EQ(placement.fit(true, {100, 44.6}, {270, 769, 900, 80}, visible), QRectF(1072, 785, 100, 45));
}

TEST(ControlBarPlacement, aDraggedPillBringsTheFullBarBackAroundItsNewCentreInsideTheScreen) {
  struct Case {
    QRectF draggedPill;
    QRectF expectedFull;
  };
  const Case cases[] = {
      // Centre (700, 375): x = 700 + 48 − 900 = −152, pushed to 8; y = 375 − 39.
      {{650, 353, 100, 44}, {8, 336, 900, 80}},
      // Near the top right: pushed back 8 inside; right and top bounds.
      {{1380, 5, 50, 20}, {1440 - 900 - 8, 8, 900, 80}},
  };
  for (const Case& c : cases) {
    ControlBarPlacement placement = createdBar();
    placement.fit(true, {100, 44}, {270, 769, 900, 80}, visible);
    placement.panelMoved(c.draggedPill);
    EXPECT_EQ(placement.lastCollapsedBarFrame(), c.draggedPill);
    EXPECT_EQ(placement.fit(false, {900, 80}, c.draggedPill, visible), c.expectedFull);
  }
}

TEST(ControlBarPlacement, aFitWithoutAChangeOfLayoutKeepsTheCentreAndTheEdgeAwayFromTheNearerScreenEdge) {
  struct Case {
    QRectF current;
    QSizeF fitting;
    QRectF expected;
  };
  const Case cases[] = {
      // High up (centre 135, 740 above the bottom): the top edge (95) stays, the bar grows down.
      {{270, 95, 900, 80}, {1000, 240}, {220, 95, 1000, 240}},
      // Near the bottom (centre 66 above it): the bottom edge (849) stays, it grows up.
      {{270, 769, 900, 80}, {1000, 240}, {220, 609, 1000, 240}},
      // Exactly 180 above the bottom counts as high.
      {{270, 655, 900, 80}, {900, 120}, {270, 655, 900, 120}},
      // Content below the minimums takes 880 × 76; half points round away from zero.
      {{270.5, 495, 900, 80}, {10, 10}, {281, 495, 880, 76}},
      // Wider than the visible frame: the left and bottom bounds win.
      {{0, 795, 900, 80}, {1500, 900}, {8, 875 - 8 - 900, 1500, 900}},
  };
  for (const Case& c : cases) {
    ControlBarPlacement placement = createdBar();
    placement.fit(false, {900, 80}, {270, 769, 900, 80}, visible);
    EXPECT_EQ(placement.fit(false, c.fitting, c.current, visible), c.expected) << c.current.y();
  }
}

TEST(ControlBarPlacement, thePillKeepsItsCornerWhenItStaysCollapsed) {
  ControlBarPlacement placement = createdBar();
  placement.fit(true, {100, 44}, {270, 769, 900, 80}, visible);
  EXPECT_EQ(placement.fit(true, {120, 30}, {600, 431, 100, 44}, visible), QRectF(600, 435, 120, 40));
}

TEST(ControlBarPlacement, aPillWithoutARememberedFullFrameKeepsThePanelsCorner) {
  ControlBarPlacement placement;
  // Without a creation frame the pill keeps the panel's lower-left corner.
  EXPECT_EQ(placement.fit(true, {100, 44}, {300, 595, 900, 80}, visible), QRectF(300, 631, 100, 44));
}

TEST(ControlBarPlacement, movesAreRememberedPerLayoutOnlyAfterTheFirstFit) {
  ControlBarPlacement placement = createdBar();
  placement.panelMoved({10, 10, 900, 80});
  EXPECT_EQ(placement.lastExpandedBarFrame(), QRectF(270, 769, 900, 80));

  placement.fit(false, {900, 80}, {270, 769, 900, 80}, visible);
  placement.panelMoved({10, 10, 900, 80});
  EXPECT_EQ(placement.lastExpandedBarFrame(), QRectF(10, 10, 900, 80));
  EXPECT_FALSE(placement.lastCollapsedBarFrame().has_value());
}

TEST(StatusPanelPlacement, theBadgeHangsAtTheTopRightAndTheToastSitsAtTheBottomRight) {
  const QRectF frame(0, 0, 1440, 875);
  EXPECT_EQ(StatusPanelPlacement::statusBadgeFrame({100, 20}, frame), QRectF(1440 - 230 - 18, 12, 230, 38));
  EXPECT_EQ(StatusPanelPlacement::statusBadgeFrame({300.5, 44}, QRectF(100, 50, 1000, 700)),
            QRectF(1100 - 300.5 - 18, 62, 300.5, 44));
  EXPECT_EQ(StatusPanelPlacement::quickPreviewFrame({100, 100}, frame),
            QRectF(1440 - 264 - 20, 875 - 210 - 24, 264, 210));
  EXPECT_EQ(StatusPanelPlacement::quickPreviewFrame({300, 250}, QRectF(100, 50, 1000, 700)),
            QRectF(1100 - 300 - 20, 750 - 250 - 24, 300, 250));
  EXPECT_EQ(StatusPanelPlacement::fallbackVisibleFrame(), QRectF(0, 0, 1440, 900));
}

}  // namespace
