// The canvases, their redraws, the animation timer and the catcher that
// takes the mouse for drawing.
#include "overlay/annotation/AnnotationPainter.h"
#include "overlay/presentation/DrawingPaletteWindow.h"
#include "overlay/presentation/PresentationCanvasWindow.h"
#include "overlay/presentation/PresentationOverlayController.h"
#include "platform/display/CompositingWatch.h"
#include "platform/display/PanelWindowHints.h"
#include "platform/display/PointerCatchWindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

QRect unionOfScreens() {
  QRect all;
  for (const QScreen* screen : QGuiApplication::screens()) all |= screen->geometry();
  return all;
}

}  // namespace

void PresentationOverlayController::rebuildCanvasesForCurrentScreens() {
  hideCanvases();
  canvases_.clear();
  std::set<uint32_t> windowIDs;
  for (QScreen* screen : QGuiApplication::screens()) {
    auto canvas = std::make_unique<PresentationCanvasWindow>(*screen, *this);
    if (canvas->windowID() != 0) windowIDs.insert(canvas->windowID());
    canvases_.push_back(std::move(canvas));
  }
  capturableCanvasWindowIDs_ = std::move(windowIDs);
  emit capturableCanvasWindowIDsChanged();
  syncOverlayState();
}

void PresentationOverlayController::showCanvases() {
  // Without a compositing manager a transparent pixel shows black: the
  // canvases are then cut to what they draw.
  const bool shaped = QGuiApplication::platformName() == QLatin1String("xcb") && !isCompositing();
  // Cut before showing, so a canvas never appears whole over a screen that
  // cannot blend it.
  std::set<uint32_t> windowIDs;
  for (const auto& canvas : canvases_) {
    canvas->setShapedToDrawing(shaped);
    canvas->show();
    PanelWindowHints::raiseNow(*canvas);
    if (canvas->windowID() > 0) windowIDs.insert(canvas->windowID());
  }
  if (windowIDs != capturableCanvasWindowIDs_) {
    capturableCanvasWindowIDs_ = std::move(windowIDs);
    emit capturableCanvasWindowIDsChanged();
  }
  emit drawingWindowsRaised();
}

void PresentationOverlayController::hideCanvases() {
  for (const auto& canvas : canvases_) canvas->hide();
}

void PresentationOverlayController::stackDrawingWindowsBelow(uint32_t sibling) {
  for (const auto& canvas : canvases_) PanelWindowHints::stackBelowNow(*canvas, sibling);
  if (services_.pointerCatcher->isShown()) services_.pointerCatcher->stackBelow(sibling);
}

std::vector<QWindow*> PresentationOverlayController::canvasWindows() const {
  std::vector<QWindow*> windows;
  for (const auto& canvas : canvases_) windows.push_back(canvas.get());
  return windows;
}

QWindow* PresentationOverlayController::paletteWindow() const { return palette_.get(); }

bool PresentationOverlayController::isCatchingPointer() const { return services_.pointerCatcher->isShown(); }

bool PresentationOverlayController::isCompositing() const {
  return services_.compositingWatch && services_.compositingWatch->isActive();
}

// The canvases always let the mouse through. While the palette is open with
// a drawing tool an invisible catch window over every screen takes it
// instead, just below the palette so its buttons still work.
void PresentationOverlayController::syncCanvasMouseInteractivity() {
  PointerCatchWindow& catcher = *services_.pointerCatcher;
  if (isDrawingToolbarOpen_ && drawsOnCanvas(selectedTool_)) {
    catcher.setGeometry(unionOfScreens());
    catcher.show();
    if (palette_ && palette_->isVisible()) PanelWindowHints::raiseNow(*palette_);
    emit drawingWindowsRaised();
  } else {
    catcher.hide();
    isDrawingGesture_ = false;
  }
}

void PresentationOverlayController::connectPointerCatcher() {
  services_.pointerCatcher->onEvent = [this](const PointerCatchWindow::Event& event) {
    if (!isDrawingToolbarOpen_ || !drawsOnCanvas(selectedTool_)) return;
    const QPointF& point = event.rootPosition;
    using Type = PointerCatchWindow::Event::Type;
    if (event.type == Type::pressed && event.leftButton) {
      isDrawingGesture_ = true;
      beginPointerDraw(point);
    } else if (event.type == Type::moved && isDrawingGesture_) {
      continuePointerDraw(point);
    } else if (event.type == Type::released && event.leftButton && isDrawingGesture_) {
      isDrawingGesture_ = false;
      endPointerDraw(point);
    }
  };
  if (services_.compositingWatch) {
    // A compositing manager that starts or stops changes whether the
    // canvases must be cut to their drawing.
    connect(services_.compositingWatch.get(), &CompositingWatch::activeChanged, this, [this] {
      if (isAnyFeatureActive()) showCanvases();
      redrawAllCanvases();
    });
  }
}

void PresentationOverlayController::redrawAllCanvases() {
  scene_.captureFocusRect =
      activeCaptureFocusRectProvider ? std::optional<QRectF>(activeCaptureFocusRectProvider()) : std::nullopt;
  auto snapshot = scene_.isRenderable() ? std::make_shared<const AnnotationScene>(scene_) : nullptr;
  {
    std::lock_guard lock(renderSnapshotLock_);
    renderSnapshot_ = std::move(snapshot);
  }
  for (const auto& canvas : canvases_) canvas->refresh();
}

void PresentationOverlayController::drawAllElements(AnnotationSink& sink, const QRectF& viewportGlobalRect) const {
  AnnotationPainter::drawAllElements(scene_, viewportGlobalRect, now(), sink);
}

void PresentationOverlayController::ensureAnimationLoopRunning() {
  if (!animationTimer_.isActive()) animationTimer_.start();
}

void PresentationOverlayController::tickAnimations() {
  scene_.removeExpired(now());
  if (scene_.isCursorHaloEnabled) scene_.currentCursorGlobalPoint = services_.pointerLocation();
  redrawAllCanvases();
  if (!scene_.isAnimating()) animationTimer_.stop();
}
