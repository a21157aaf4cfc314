#pragma once

#include "overlay/area/AreaGrabHandlesController.h"

// Turns the pointer events of one grab strip into a new area for its
// controller, which owns it and its window.
class GrabStripView {
 public:
  GrabStripView(AreaGrabHandlesController::StripKind kind, AreaGrabHandlesController& controller,
                PointerCatchWindow& panel);

  void handle(const PointerCatchWindow::Event& event);
  AreaDragRole activeRole() const { return activeRole_; }

 private:
  void mouseMoved(const QPointF& location);
  void mouseExited();
  void mouseDown(const QPointF& location);
  void mouseDragged(const QPointF& location);
  void mouseUp();

  AreaGrabHandlesController::StripKind kind_;
  AreaGrabHandlesController& controller_;
  PointerCatchWindow& panel_;
  AreaDragRole activeRole_ = AreaDragRole::none;
  QPointF startMousePt_;
  QRectF startBoxRect_;
};
