#pragma once

#include "overlay/presentation/DrawingPaletteLayout.h"

#include <QPoint>
#include <QRasterWindow>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>

class HelpTipWindow;
class PresentationOverlayController;

// The floating drawing palette: tools, ink colours, undo, clear and close in
// a dark capsule. A frameless window that never takes the focus, on every
// workspace, registered as one of our windows; dragging its background moves
// it. It keeps no state: it shows the controller's tool and colour and calls
// the controller. A button's help text shows once the pointer rests on it.
// Where no compositing manager blends it, it is cut to its capsule.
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
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The width the row needs now, keeping the centre where it is.
  void fitWidth();
  void perform(const DrawingPaletteLayout::Action& action);
  // The pointer moved to `pointer` without a button held.
  void hover(const QPointF& pointer);
  void showHelp();
  void hideHelp();

  PresentationOverlayController& controller_;
  uint32_t windowID_ = 0;
  std::optional<DrawingPaletteLayout::Action> pressedAction_;
  // Where the pointer grabbed the background, relative to the top left.
  std::optional<QPoint> dragOffset_;
  // The control under the resting pointer, and how long it must rest there.
  std::optional<DrawingPaletteLayout::Action> hoveredAction_;
  QTimer helpDelay_;
  std::unique_ptr<HelpTipWindow> helpTip_;
};
