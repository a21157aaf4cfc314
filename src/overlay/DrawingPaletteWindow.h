#pragma once

#include "overlay/DrawingPaletteLayout.h"

#include <QPoint>
#include <QRasterWindow>

#include <cstdint>
#include <optional>

class PresentationOverlayController;

// The floating drawing palette: tools, ink colours, undo, clear and close in
// a dark capsule. A frameless window that never takes the focus, on every
// workspace, registered as one of our windows; dragging its background moves
// it. It keeps no state: it shows the controller's tool and colour and calls
// the controller. Where no compositing manager blends it, it is cut to its
// capsule.
class DrawingPaletteWindow final : public QRasterWindow {
  Q_OBJECT
 public:
  // At least this size; wider when the titles of the interface language
  // need more room than the row has.
  static constexpr QSize preferredSize{620, 50};

  explicit DrawingPaletteWindow(PresentationOverlayController& controller);
  ~DrawingPaletteWindow() override;

  DrawingPaletteLayout layout() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The width the row needs now, keeping the centre where it is.
  void fitWidth();
  void perform(const DrawingPaletteLayout::Action& action);

  PresentationOverlayController& controller_;
  uint32_t windowID_ = 0;
  std::optional<DrawingPaletteLayout::Action> pressedAction_;
  // Where the pointer grabbed the background, relative to the top left.
  std::optional<QPoint> dragOffset_;
};
