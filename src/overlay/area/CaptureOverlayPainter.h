#pragma once

#include "overlay/area/AreaGrabHandlesController.h"
#include "overlay/area/CaptureOverlayState.h"

#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

class QPainter;

// Where an overlay is drawn: its size, where its window lies on the screens
// and whether transparent pixels blend.
struct CaptureOverlayPlacement {
  QSizeF size;
  // The top left of the view's window; without a window the state's
  // rectangles are taken as view coordinates.
  std::optional<QPointF> windowOrigin;
  std::optional<AreaGrabHandlesController::Screen> windowScreen;
  std::vector<AreaGrabHandlesController::Screen> screens;
  bool translucent = true;
};

// Paints the overlay of one screen for the state onto a cleared device:
// the picking dim and hole, the chosen display or window, the area frame
// with its knobs, handles and move pill, or the recording border and tag.
void paintCaptureOverlay(QPainter& painter, const CaptureOverlayState& state,
                         const CaptureOverlayPlacement& placement);
