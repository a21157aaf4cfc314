#pragma once

#include "overlay/area/CaptureOverlayView.h"
#include "platform/display/PointerCatchWindow.h"

#include <QRasterWindow>
#include <QRegion>

#include <cstdint>
#include <functional>
#include <memory>

class CompositingWatch;

// The transparent window over one whole screen that shows a capture
// overlay. It never takes the pointer itself: while it takes mouse events
// an invisible catcher just above it does so for it, so the window can be
// shaped to what it draws and shows no black without a compositing manager.
// It stays on top of normal windows (its level among our floating windows is
// the shell's), on every workspace, and is one of our own windows, so
// recordings leave it out. Main thread only.
class CaptureOverlayPanel final : public QRasterWindow {
  Q_OBJECT
 public:
  using CatcherFactory = std::function<std::unique_ptr<PointerCatchWindow>()>;

  // Over `screenFrame`, a screen's frame on the root; the window that takes
  // the pointer comes from `makeCatcher`; it draws for a display where
  // `compositing` says whether translucent pixels blend. Created hidden and
  // ignoring the mouse.
  CaptureOverlayPanel(const QRectF& screenFrame, CatcherFactory makeCatcher, const CompositingWatch& compositing);
  ~CaptureOverlayPanel() override;

  CaptureOverlayView& view() { return view_; }

  // Set while a window is picked: only then may the panel take the keyboard
  // (and input at all).
  bool isPickingWindowMode() const { return isPickingWindowMode_; }
  void setPickingWindowMode(bool picking);
  bool canBecomeKey() const { return isPickingWindowMode_; }

  // Right below `sibling` (a top-level window), its catcher right above it.
  void stackBelow(uint32_t sibling);

  bool ignoresMouseEvents() const { return ignoresMouseEvents_; }
  void setIgnoresMouseEvents(bool ignores);

  void orderFrontRegardless();
  void orderOut();
  // Ordered front and given the keyboard, when it may take it.
  void makeKeyAndOrderFront();

  const PointerCatchWindow& pointerCatcher() const { return *catcher_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void syncCatcher();
  void caught(const PointerCatchWindow::Event& event);
  void pointerMoved(const QPointF& rootPosition);
  CaptureOverlayPlacement placement() const;

  const CompositingWatch& compositing_;
  CaptureOverlayView view_;
  std::unique_ptr<PointerCatchWindow> catcher_;
  uint32_t registeredID_ = 0;
  bool isPickingWindowMode_ = false;
  bool ignoresMouseEvents_ = true;
  QRegion shownRegion_;
};
