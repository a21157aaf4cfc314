#pragma once

#include <QPointF>
#include <QRect>

#include <cstdint>
#include <functional>

// An invisible window that takes the pointer over a rectangle of the screen:
// nothing is drawn, so it needs no compositing manager to stay unseen. Its
// geometry and event positions are in root coordinates (origin top left,
// y down). Main thread only.
class PointerCatchWindow {
 public:
  enum class Cursor { arrow, crosshair, resizeLeftRight, resizeUpDown, openHand, closedHand, pointingHand };

  struct Event {
    enum class Type { entered, moved, exited, pressed, released };
    Type type;
    QPointF rootPosition;
    bool leftButton = false;  // the press or release is of the primary button
  };

  virtual ~PointerCatchWindow() = default;

  virtual void setGeometry(const QRect& rootRect) = 0;
  virtual QRect geometry() const = 0;
  virtual void setCursor(Cursor cursor) = 0;
  // Shows it above every other window.
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual bool isShown() const = 0;
  virtual void raise() = 0;
  // Below every other window.
  virtual void lower() = 0;
  // Just above, or just below, the top-level window that holds `windowID`
  // (a window manager's frame, for instance).
  virtual void stackAbove(uint32_t windowID) = 0;
  virtual void stackBelow(uint32_t windowID) = 0;
  virtual uint32_t windowID() const = 0;

  std::function<void(const Event&)> onEvent;
};
