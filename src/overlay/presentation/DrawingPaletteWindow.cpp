/*
 * A floating palette window that draws and hit-tests from a layout recomputed from its size at
 * each use, and forwards clicks to the controller. A press on a control is remembered and acted on
 * only if the release lands on the same control; a press on the background starts a drag that
 * moves the window until release. Resting the pointer on a button arms a single-shot timer for its
 * help tip, and leaving, hiding or pressing hides the tip again. fitWidth sets the width at
 * construction and on each show, keeping the centre.
 */
#include "overlay/presentation/DrawingPaletteWindow.h"

#include "overlay/presentation/DrawingPalettePainting.h"
#include "overlay/presentation/HelpTipWindow.h"
#include "overlay/presentation/PresentationOverlayController.h"
#include "platform/display/OwnWindowRegistry.h"
#include "platform/display/PanelWindowHints.h"
#include "platform/display/WindowShape.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSurfaceFormat>

#include <algorithm>
#include <cmath>

namespace {

// Room for the capsule's shadow on either side.
constexpr int shadowMargin = 10;
// How long the pointer rests on a button before its help shows, as on the
// control bar.
constexpr int helpDelayMs = 700;

// First shown centred on the main screen's visible frame, 18 below its top.
QRect initialGeometry() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen, a 1440 by 900 frame at the origin is used.
  const QRect visible = screen ? screen->availableGeometry() : QRect(0, 0, 1440, 900);
  const QSize size = DrawingPaletteWindow::preferredSize;
  return {visible.left() + visible.width() / 2 - size.width() / 2, visible.top() + 18, size.width(), size.height()};
}

}  // namespace

DrawingPaletteWindow::DrawingPaletteWindow(PresentationOverlayController& controller) : controller_(controller) {
  setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  QSurfaceFormat format = requestedFormat();
  // An alpha channel lets the area around the capsule be transparent.
  format.setAlphaBufferSize(8);
  setFormat(format);
  setGeometry(initialGeometry());
  fitWidth();
  // The native window is created here so its id can be registered before it is ever shown.
  create();
  windowID_ = static_cast<uint32_t>(winId());
  OwnWindowRegistry::shared().add(windowID_);
  PanelWindowHints::keepOnAllWorkspaces(*this);
  // Selection changes only repaint; the window reads tool and colour from the controller each
  // time.
  connect(&controller_, &PresentationOverlayController::selectedToolChanged, this, [this] { update(); });
  connect(&controller_, &PresentationOverlayController::selectedColorChanged, this, [this] { update(); });
  helpDelay_.setSingleShot(true);
  helpDelay_.setInterval(helpDelayMs);
  connect(&helpDelay_, &QTimer::timeout, this, &DrawingPaletteWindow::showHelp);
}

DrawingPaletteWindow::~DrawingPaletteWindow() {
  // The help tip goes first, then the native window, then the registry entry.
  helpTip_.reset();
  destroy();
  OwnWindowRegistry::shared().remove(windowID_);
}

DrawingPaletteLayout DrawingPaletteWindow::layout() const {
  return DrawingPalettePainting::layout(QSizeF(width(), height()));
}

void DrawingPaletteWindow::fitWidth() {
  // Only the capsule's width is used, and it does not depend on the window's width, so a zero
  // width serves.
  const double needed = DrawingPalettePainting::layout(QSizeF(0, preferredSize.height())).capsule.width();
  // For example, a capsule needing 650.3 gives max(620, 651 + 20) = 671.
  const int width = std::max(preferredSize.width(), static_cast<int>(std::ceil(needed)) + 2 * shadowMargin);
  if (width == this->width()) return;
  const int centre = geometry().center().x();
  setGeometry(centre - width / 2, y(), width, preferredSize.height());
}

void DrawingPaletteWindow::showEvent(QShowEvent* event) {
  // Measured again on each show, since the titles may have changed.
  fitWidth();
  QRasterWindow::showEvent(event);
  // Without a compositing manager the transparent corners would show black.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  if (controller_.isCompositing()) {
    WindowShape::showWhole(*this);
  } else {
    WindowShape::showOnly(*this, DrawingPalettePainting::capsuleRegion(layout().capsule));
  }
}

bool DrawingPaletteWindow::event(QEvent* event) {
  if (event->type() == QEvent::Leave) {
    hoveredAction_.reset();
    hideHelp();
  }
  return QRasterWindow::event(event);
}

void DrawingPaletteWindow::hideEvent(QHideEvent* event) {
  hoveredAction_.reset();
  hideHelp();
  QRasterWindow::hideEvent(event);
}

void DrawingPaletteWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Source clears every pixel to transparent instead of blending over the last frame; SourceOver
  // then lets the palette blend.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(QRect(QPoint(0, 0), QWindow::size()), Qt::transparent);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  DrawingPalettePainting::paint(painter, layout(), {controller_.selectedTool(), controller_.selectedColor()},
                                controller_.paletteSymbolSource);
}

void DrawingPaletteWindow::mousePressEvent(QMouseEvent* event) {
  // A press dismisses the help until the pointer moves to another control.
  hideHelp();
  // hideHelp leaves hoveredAction_ set, so hover returns early over the same control and the tip
  // stays hidden until the pointer reaches another one.
  if (event->button() != Qt::LeftButton) return;
  const DrawingPaletteLayout current = layout();
  if (const auto* control = current.controlAt(event->position())) {
    pressedAction_ = control->action;
  } else {
    // Stored relative to the window's top left, so each move keeps the grab point under the
    // pointer.
    dragOffset_ = event->globalPosition().toPoint() - position();
  }
}

void DrawingPaletteWindow::mouseMoveEvent(QMouseEvent* event) {
  if (dragOffset_) setPosition(event->globalPosition().toPoint() - *dragOffset_);
  // Help is tracked only with no button held, so a drag never arms the timer.
  if (event->buttons() == Qt::NoButton) hover(event->position());
}

void DrawingPaletteWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragOffset_.reset();
  const auto pressed = std::exchange(pressedAction_, std::nullopt);
  const DrawingPaletteLayout current = layout();
  const auto* control = current.controlAt(event->position());
  // Releasing over another control or the background cancels the press.
  if (pressed && control && control->action == *pressed) perform(*pressed);
}

void DrawingPaletteWindow::perform(const DrawingPaletteLayout::Action& action) {
  if (const auto* tool = std::get_if<AnnotationToolMode>(&action)) {
    controller_.setSelectedTool(*tool);
  } else if (const auto* colour = std::get_if<AnnotationInkColor>(&action)) {
    controller_.setSelectedColor(*colour);
  } else {
    switch (std::get<DrawingPaletteLayout::Button>(action)) {
      case DrawingPaletteLayout::Button::undo: controller_.undoLastStroke(); break;
      case DrawingPaletteLayout::Button::clear: controller_.clearAllDrawings(); break;
      case DrawingPaletteLayout::Button::close: controller_.setDrawingToolbarOpen(false); break;
    }
  }
}

void DrawingPaletteWindow::hover(const QPointF& pointer) {
  const DrawingPaletteLayout current = layout();
  const auto* control = current.controlAt(pointer);
  std::optional<DrawingPaletteLayout::Action> action;
  // Only controls with help text count, so tools and swatches leave no hovered action.
  if (control && !DrawingPaletteLayout::helpText(control->action).isEmpty()) action = control->action;
  // Moving within the same control keeps the running timer instead of restarting it.
  if (action == hoveredAction_) return;
  hideHelp();
  hoveredAction_ = action;
  if (hoveredAction_) helpDelay_.start();
}

void DrawingPaletteWindow::showHelp() {
  if (!hoveredAction_) return;
  const DrawingPaletteLayout current = layout();
  for (const auto& control : current.controls) {
    if (control.action != *hoveredAction_) continue;
    if (!helpTip_) helpTip_ = std::make_unique<HelpTipWindow>();
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    // The control's rect is in window coordinates; adding the window's position puts it in screen
    // coordinates.
    helpTip_->showBeside(control.rect.translated(position()), DrawingPaletteLayout::helpText(control.action),
                         shownOn ? shownOn->availableGeometry() : QRect(0, 0, 1440, 900));
  }
}

void DrawingPaletteWindow::hideHelp() {
  helpDelay_.stop();
  if (helpTip_) helpTip_->hide();
}
