#pragma once

#include "platform/display/PointerCatchWindow.h"

// An X input-only window on Qt's own connection, so its events arrive on the
// main loop. It bypasses the window manager (nothing to decorate or place),
// and is registered as one of our own windows while it exists.
class XcbPointerCatchWindow final : public PointerCatchWindow {
 public:
  XcbPointerCatchWindow();
  ~XcbPointerCatchWindow() override;

  void setGeometry(const QRect& rootRect) override;
  QRect geometry() const override { return geometry_; }
  void setCursor(Cursor cursor) override;
  void show() override;
  void hide() override;
  bool isShown() const override { return shown_; }
  void raise() override;
  void lower() override;
  void stackAbove(uint32_t windowID) override;
  void stackBelow(uint32_t windowID) override;
  uint32_t windowID() const override { return window_; }

  // Hands an X event for this window to `onEvent`; false when it is not one.
  bool deliver(const void* xcbEvent);

 private:
  void restack(uint32_t stackMode, uint32_t sibling = 0);
  void restackNextTo(uint32_t windowID, uint32_t stackMode);

  uint32_t window_ = 0;
  QRect geometry_{0, 0, 1, 1};
  bool shown_ = false;
};
