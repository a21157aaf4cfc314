/*
 * Drives one strip's drag. Hovering sets the cursor for the role that resolveRole finds under the
 * pointer. A left press records the start point, the start area and the role, and tells the
 * controller that dragging began. Each move while a role is active rebuilds the area from the
 * start area and the pointer's total offset. A left release clears the role, ends the drag and
 * places the strips around the final area.
 */
#include "overlay/area/GrabStripView.h"

GrabStripView::GrabStripView(AreaGrabHandlesController::StripKind kind, AreaGrabHandlesController& controller,
                             PointerCatchWindow& panel)
    : kind_(kind), controller_(controller), panel_(panel) {}

void GrabStripView::handle(const PointerCatchWindow::Event& event) {
  using Type = PointerCatchWindow::Event::Type;
  const QPointF& location = event.rootPosition;
  switch (event.type) {
    case Type::entered:
      // Entering during a drag leaves the cursor as it is.
      if (activeRole_ == AreaDragRole::none) mouseMoved(location);
      break;
    case Type::moved:
      if (activeRole_ == AreaDragRole::none) {
        mouseMoved(location);
      } else {
        mouseDragged(location);
      }
      break;
    case Type::exited:
      mouseExited();
      break;
    case Type::pressed:
      if (event.leftButton) mouseDown(location);
      break;
    case Type::released:
      if (event.leftButton && activeRole_ != AreaDragRole::none) mouseUp();
      break;
  }
}

void GrabStripView::mouseMoved(const QPointF& location) {
  panel_.setCursor(cursorFor(AreaGrabHandlesController::resolveRole(kind_, location, controller_.currentAreaRect())));
}

void GrabStripView::mouseExited() {
  if (activeRole_ == AreaDragRole::none) panel_.setCursor(PointerCatchWindow::Cursor::arrow);
}

void GrabStripView::mouseDown(const QPointF& location) {
  startMousePt_ = location;
  startBoxRect_ = controller_.currentAreaRect();
  activeRole_ = AreaGrabHandlesController::resolveRole(kind_, location, startBoxRect_);
  controller_.draggingChanged(true);
  panel_.setCursor(activeRole_ == AreaDragRole::moveBox ? PointerCatchWindow::Cursor::closedHand
                                                        : cursorFor(activeRole_));
}

void GrabStripView::mouseDragged(const QPointF& location) {
  // The offset is measured from the press, so a press at (500, 300) and a pointer now at (530,
  // 290) apply (30, -10) to the starting area; steps never accumulate.
  controller_.dragStepped(AreaGrabHandlesController::draggedAreaRect(activeRole_, startBoxRect_,
                                                                     location - startMousePt_, controller_.screens()));
}

void GrabStripView::mouseUp() {
  activeRole_ = AreaDragRole::none;
  controller_.draggingChanged(false);
  // The strips are not moved while a drag holds them, so they are placed around the final area
  // only here, after dragging has been reported false.
  controller_.repositionStrips(controller_.currentAreaRect());
  panel_.setCursor(PointerCatchWindow::Cursor::arrow);
}
