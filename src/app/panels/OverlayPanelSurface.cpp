/*
 * Builds a screen-sized CaptureOverlayPanel and forwards its view's hover, click and cancel
 * callbacks to this surface's callbacks. Each forward checks first, so an unset callback does
 * nothing.
 */
#include "app/panels/OverlayPanelSurface.h"

#include "app/wiring/SystemOverlayServices.h"

OverlayPanelSurface::OverlayPanelSurface(const ScreenDescription& screen, const CompositingWatch& compositing)
    : panel_(screen.frame, makeSystemPointerCatchWindow, compositing) {
  CaptureOverlayView& view = panel_.view();
  view.onWindowHoverPoint = [this](const QPointF& point) {
    if (onWindowHoverPoint) onWindowHoverPoint(point);
  };
  view.onWindowClicked = [this] {
    if (onWindowClicked) onWindowClicked();
  };
  view.onCancelWindowPick = [this] {
    if (onCancelWindowPick) onCancelWindowPick();
  };
}
