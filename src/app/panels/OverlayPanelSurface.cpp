#include "app/panels/OverlayPanelSurface.h"

#include "app/wiring/SystemOverlayServices.h"

OverlayPanelSurface::OverlayPanelSurface(const ScreenDescription& screen)
    : panel_(screen.frame, makeSystemPointerCatchWindow) {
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

std::unique_ptr<CaptureOverlaySurface> OverlayPanelSurface::make(const ScreenDescription& screen) {
  return std::make_unique<OverlayPanelSurface>(screen);
}
