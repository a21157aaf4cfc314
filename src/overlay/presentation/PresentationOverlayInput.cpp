// The input monitors: clicks feed the ripples, pointer moves the halo and
// shortcut presses the keystroke text. One raw-event monitor of each kind
// sees the input of every application, ours included.
#include "overlay/presentation/DrawingPaletteWindow.h"
#include "overlay/presentation/KeystrokeText.h"
#include "overlay/presentation/PresentationOverlayController.h"
#include "overlay/presentation/SecretFieldFocus.h"
#include "platform/input/GlobalKeyMonitor.h"
#include "platform/input/GlobalPointerMonitor.h"

#include <QPointer>
#include <QWindow>

void PresentationOverlayController::installMonitorsIfNeeded() {
  QPointer<PresentationOverlayController> weak(this);
  if (!pointerMonitorInstalled_) {
    QString error;
    pointerMonitorInstalled_ = services_.pointerMonitor->start(
        {[weak](GlobalPointerMonitor::Button button) {
           // The position now, not a later one: the click happened here.
           if (weak) weak->recordMouseClick(weak->services_.pointerLocation(), button == GlobalPointerMonitor::Button::right);
         },
         [weak] {
           if (weak) weak->handlePointerMoved();
         }},
        error);
    if (!pointerMonitorInstalled_) qWarning("Clicks and pointer moves are not shown: %s", qPrintable(error));
  }
  if (!keyMonitorInstalled_) {
    keyMonitorInstalled_ = services_.keyMonitor->start([weak](const KeyDownEvent& event) {
      if (weak) weak->handleKeyDown(event);
    });
    if (!keyMonitorInstalled_) {
      qWarning("Shortcuts are not shown: %s", qPrintable(services_.keyMonitor->unavailableReason()));
    }
  }
}

void PresentationOverlayController::removeMonitors() {
  if (pointerMonitorInstalled_) services_.pointerMonitor->stop();
  if (keyMonitorInstalled_) services_.keyMonitor->stop();
  pointerMonitorInstalled_ = false;
  keyMonitorInstalled_ = false;
}

void PresentationOverlayController::recordMouseClick(const QPointF& point, bool isRight) {
  if (!isClickRippleEnabled_) return;
  if (palette_ && palette_->isVisible()) {
    if (QRectF(palette_->frameGeometry()).contains(point)) return;  // the palette's own buttons make no ripple
  }
  scene_.addClickRipple({.point = point, .isRightClick = isRight, .createdAt = now()});
  ensureAnimationLoopRunning();
  redrawAllCanvases();
}

void PresentationOverlayController::handlePointerMoved() {
  if (!scene_.isCursorHaloEnabled) return;
  scene_.currentCursorGlobalPoint = services_.pointerLocation();
  redrawAllCanvases();
}

void PresentationOverlayController::handleKeyDown(const KeyDownEvent& event) {
  // The monitor sees the keys typed into our own windows too: none typed
  // into a password field (a stream key) may reach the recording.
  if (SecretFieldFocus::isTypingHidden()) return;
  if (const auto text = KeystrokeText::formatSafeShortcutHUD(event)) recordKeystrokeHUD(*text);
}

void PresentationOverlayController::recordKeystrokeHUD(const QString& text) {
  if (!isKeystrokeHUDEnabled_) return;
  scene_.latestKeystrokeLabel = text;
  scene_.latestKeystrokeTime = now();
  ensureAnimationLoopRunning();
  redrawAllCanvases();
}
