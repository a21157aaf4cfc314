/*
 * Keeps at most one bubble window: a hide destroys it, a show creates it at its corner of the
 * primary screen's available area, and a show while shown only moves it back there, raising it
 * each time.
 */
#include "capture/webcam/FloatingWebcamBubbleController.h"

#include "capture/webcam/WebcamBubbleGeometry.h"
#include "capture/webcam/WebcamBubbleWindow.h"
#include "platform/display/PanelWindowHints.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

QRect bubbleRect(WebcamCorner corner) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the geometry falls back to its own default frame.
  const std::optional<QRectF> visibleArea =
      screen ? std::optional<QRectF>(screen->availableGeometry()) : std::nullopt;
  return WebcamBubbleGeometry::windowRect(visibleArea, corner);
}

}  // namespace

FloatingWebcamBubbleController::FloatingWebcamBubbleController() = default;
FloatingWebcamBubbleController::~FloatingWebcamBubbleController() = default;

void FloatingWebcamBubbleController::setVisible(bool visible, WebcamCorner corner, WebcamFrameSource& camera) {
  if (!visible) {
    panel_.reset();
    return;
  }
  const QRect rect = bubbleRect(corner);
  if (!panel_) {
    // Positioned before show, so that it first appears at its corner.
    panel_ = std::make_unique<WebcamBubbleWindow>(camera);
    panel_->setPosition(rect.topLeft());
    panel_->show();
  } else {
    panel_->setPosition(rect.topLeft());
  }
  PanelWindowHints::raiseNow(*panel_);
}

QWindow* FloatingWebcamBubbleController::window() const { return panel_.get(); }
