// What the overlay's view does with the pointer and keys, and when it asks
// to be drawn again.
#include "overlay/area/CaptureOverlayView.h"

#include <gtest/gtest.h>

namespace {

struct Callbacks {
  explicit Callbacks(CaptureOverlayView& view) {
    view.onWindowHoverPoint = [this](const QPointF& point) { hovered.push_back(point); };
    view.onWindowClicked = [this] { ++clicks; };
    view.onCancelWindowPick = [this] { ++cancels; };
  }
  std::vector<QPointF> hovered;
  int clicks = 0;
  int cancels = 0;
};

TEST(CaptureOverlayView, reportsThePointerAndClicksOnlyWhilePickingInWindowMode) {
  struct Row {
    CaptureTargetMode mode;
    bool picking;
    bool reports;
  };
  const Row rows[] = {
      {CaptureTargetMode::window, true, true},      {CaptureTargetMode::window, false, false},
      {CaptureTargetMode::area, true, false},       {CaptureTargetMode::fullScreen, true, false},
  };
  for (const Row& row : rows) {
    CaptureOverlayView view;
    Callbacks callbacks(view);
    view.setMode(row.mode);
    view.setIsPickingWindow(row.picking);
    EXPECT_EQ(view.mouseMoved({12, 34}), row.reports);
    view.mouseDown();
    EXPECT_EQ(callbacks.hovered.size(), row.reports ? 1u : 0u) << static_cast<int>(row.mode) << row.picking;
    EXPECT_EQ(callbacks.clicks, row.reports ? 1 : 0) << static_cast<int>(row.mode) << row.picking;
    if (row.reports) {
      EXPECT_EQ(callbacks.hovered.front(), QPointF(12, 34));
    }
  }
}

TEST(CaptureOverlayView, escapeCancelsPickingAndIsConsumedEvenWithoutACallback) {
  CaptureOverlayView view;
  Callbacks callbacks(view);
  EXPECT_FALSE(view.keyDown(Qt::Key_Escape)) << "Escape while not picking must go on";
  view.setIsPickingWindow(true);
  EXPECT_FALSE(view.keyDown(Qt::Key_A));
  EXPECT_TRUE(view.keyDown(Qt::Key_Escape));
  EXPECT_EQ(callbacks.cancels, 1);

  CaptureOverlayView bare;
  bare.setIsPickingWindow(true);
  EXPECT_TRUE(bare.keyDown(Qt::Key_Escape));
}

TEST(CaptureOverlayView, everyFieldButTheScreenIdRedraws) {
  int redraws = 0;
  CaptureOverlayView view([&] { ++redraws; });
  EXPECT_EQ(view.state().selectionScreenRect, QRectF(200, 200, 1280, 720));
  EXPECT_EQ(view.state().presetRatioLabel, ratioLabel(AreaPreset::free));
  EXPECT_EQ(view.state().mode, CaptureTargetMode::area);

  view.setScreenDisplayID(7);
  EXPECT_EQ(redraws, 0);
  view.setActiveFullScreenDisplayID(7);
  view.setDisplayIndexBadge(QStringLiteral("Display 1"));
  view.setMode(CaptureTargetMode::window);
  view.setIsRecording(true);
  view.setIsPaused(true);
  view.setIsPickingWindow(true);
  view.setIsActivelyDraggingArea(true);
  view.setSelectionScreenRect({1, 2, 3, 4});
  view.setHoveredWindow(WindowCandidate{});
  view.setSelectedWindow(std::nullopt);
  view.setPresetRatioLabel(QStringLiteral("16:9"));
  view.setState(CaptureOverlayState{});
  EXPECT_EQ(redraws, 12);
  EXPECT_EQ(view.state().screenDisplayID, 0u);
}

}  // namespace
