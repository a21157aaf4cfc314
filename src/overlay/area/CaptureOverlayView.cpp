/*
 * Routes pointer and key input to the picking callbacks only while a window is being picked, and
 * draws the current state through paintCaptureOverlay. Any unset callback is skipped.
 */
#include "overlay/area/CaptureOverlayView.h"

CaptureOverlayView::CaptureOverlayView(std::function<void()> setNeedsDisplay)
    : setNeedsDisplay_(std::move(setNeedsDisplay)) {}

bool CaptureOverlayView::isPickingInWindowMode() const {
  return state_.mode == CaptureTargetMode::window && state_.isPickingWindow;
}

bool CaptureOverlayView::mouseMoved(const QPointF& screenLocation) {
  // Returns true even when no hover callback is set.
  if (!isPickingInWindowMode()) return false;
  if (onWindowHoverPoint) onWindowHoverPoint(screenLocation);
  return true;
}

void CaptureOverlayView::mouseDown() {
  if (isPickingInWindowMode() && onWindowClicked) onWindowClicked();
}

bool CaptureOverlayView::keyDown(int key) {
  // Escape is consumed whenever picking is set, whatever the mode, whereas pointer input also
  // requires window mode.
  if (key != Qt::Key_Escape || !state_.isPickingWindow) return false;
  if (onCancelWindowPick) onCancelWindowPick();
  return true;
}

void CaptureOverlayView::draw(QPainter& painter, const CaptureOverlayPlacement& placement) const {
  paintCaptureOverlay(painter, state_, placement);
}
