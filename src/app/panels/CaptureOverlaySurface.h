#pragma once

#include "overlay/area/CaptureOverlayState.h"

#include <QPointF>

#include <cstdint>
#include <functional>

class QWindow;

// One screen's transparent overlay window with its view, as the shell drives
// it: it reports the pointer, a click and Escape while a window is picked.
class CaptureOverlaySurface {
 public:
  virtual ~CaptureOverlaySurface() = default;

  virtual void setViewState(const CaptureOverlayState& state) = 0;
  // Only while set can the overlay take the keyboard.
  virtual void setPickingWindowMode(bool picking) = 0;
  virtual void setIgnoresMouseEvents(bool ignores) = 0;
  virtual void orderFrontRegardless() = 0;
  virtual void orderOut() = 0;
  // Brings the overlay forward with the keyboard, for Escape.
  virtual void makeKeyAndOrderFront() = 0;
  // Right below `sibling`, a top-level window: the overlay bypasses the
  // window manager, so the shell places it among its panels itself.
  virtual void stackBelow(uint32_t sibling) = 0;
  virtual QWindow& window() = 0;

  // The pointer's place on the root, while picking.
  std::function<void(const QPointF&)> onWindowHoverPoint;
  std::function<void()> onWindowClicked;
  std::function<void()> onCancelWindowPick;
};
