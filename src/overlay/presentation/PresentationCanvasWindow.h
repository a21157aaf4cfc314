#pragma once

#include "overlay/annotation/CommittedStrokesCache.h"

#include <QRasterWindow>
#include <QRectF>

#include <cstdint>

class PresentationOverlayController;
class QScreen;

// The transparent annotation canvas over one screen: above the other
// windows, never taking the mouse or the focus, painted with every element
// of the controller's live state. It is registered as one of our windows
// (the capture keeps it through the controller's list). Where no compositing
// manager blends it, it can be cut to what it draws so the rest of the
// screen never turns black.
class PresentationCanvasWindow final : public QRasterWindow {
  Q_OBJECT
 public:
  PresentationCanvasWindow(QScreen& screen, const PresentationOverlayController& controller);
  ~PresentationCanvasWindow() override;

  uint32_t windowID() const { return windowID_; }
  // The screen's frame on the root.
  QRectF viewportGlobalRect() const;
  void setShapedToDrawing(bool shaped);
  // Paints anew; reshapes first when cut to the drawing.
  void refresh();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void reshape();

  const PresentationOverlayController& controller_;
  uint32_t windowID_ = 0;
  bool isShapedToDrawing_ = false;
  // Every animation frame repaints the canvas: the strokes, which do not
  // move, come from here.
  CommittedStrokesCache strokesCache_;
};
