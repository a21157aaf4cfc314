/*
 * Implements CaptureOverlaySurface by delegating to a CaptureOverlayPanel it owns by value. View
 * state goes to the panel's view, stacking and mouse calls go to the panel, and window() exposes
 * the panel as the QWindow.
 */
#pragma once

#include "app/panels/CaptureOverlaySurface.h"
#include "overlay/area/CaptureOverlayPanel.h"
#include "platform/display/ScreenList.h"

#include <memory>

// A forward declaration is enough, because the constructor takes only a reference.
class CompositingWatch;

// A screen's capture overlay as the overlay subsystem draws it.
class OverlayPanelSurface final : public CaptureOverlaySurface {
 public:
  // Over the screen's whole frame.
  OverlayPanelSurface(const ScreenDescription& screen, const CompositingWatch& compositing);

  void setViewState(const CaptureOverlayState& state) override { panel_.view().setState(state); }
  void setPickingWindowMode(bool picking) override { panel_.setPickingWindowMode(picking); }
  void setIgnoresMouseEvents(bool ignores) override { panel_.setIgnoresMouseEvents(ignores); }
  void orderFrontRegardless() override { panel_.orderFrontRegardless(); }
  void orderOut() override { panel_.orderOut(); }
  void makeKeyAndOrderFront() override { panel_.makeKeyAndOrderFront(); }
  void stackBelow(uint32_t sibling) override { panel_.stackBelow(sibling); }
  QWindow& window() override { return panel_; }

 private:
  // Owned by value, so the panel and the callbacks its view holds end with the surface.
  CaptureOverlayPanel panel_;
};
