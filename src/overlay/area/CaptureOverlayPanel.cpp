#include "overlay/area/CaptureOverlayPanel.h"

#include "overlay/area/PaintedRegion.h"
#include "platform/display/CompositingWatch.h"
#include "platform/display/OwnWindowRegistry.h"
#include "platform/display/PanelWindowHints.h"
#include "platform/display/WindowShape.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTransform>

namespace {

// It bypasses the window manager: one would take a frameless window the
// size of a screen for a full-screen one and keep it above the control bar.
constexpr Qt::WindowFlags panelFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                       Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput |
                                       Qt::X11BypassWindowManagerHint;

}  // namespace

CaptureOverlayPanel::CaptureOverlayPanel(const QRectF& screenFrame, CatcherFactory makeCatcher,
                                         const CompositingWatch& compositing)
    : compositing_(compositing),
      view_([this] { update(); }),
      catcher_(makeCatcher()) {
  setFlags(panelFlags);
  QSurfaceFormat format = this->format();
  format.setAlphaBufferSize(8);
  setFormat(format);
  const QRect rootFrame = screenFrame.toRect();
  setGeometry(rootFrame);
  create();
  registeredID_ = static_cast<uint32_t>(winId());
  OwnWindowRegistry::shared().add(registeredID_);
  PanelWindowHints::keepOnAllWorkspaces(*this);
  // Nothing shows until the first paint says what is drawn.
  WindowShape::showOnly(*this, shownRegion_);

  catcher_->setGeometry(rootFrame);
  catcher_->onEvent = [this](const PointerCatchWindow::Event& event) { caught(event); };
  // Drawn again in the look that the display can show now.
  connect(&compositing_, &CompositingWatch::activeChanged, this, [this] { update(); });
}

CaptureOverlayPanel::~CaptureOverlayPanel() {
  catcher_.reset();
  destroy();
  OwnWindowRegistry::shared().remove(registeredID_);
}

void CaptureOverlayPanel::setPickingWindowMode(bool picking) {
  isPickingWindowMode_ = picking;
  setFlag(Qt::WindowDoesNotAcceptFocus, !picking);
  // Qt hands no keys to a window that is transparent for input; the
  // catcher above it still takes the pointer.
  setFlag(Qt::WindowTransparentForInput, !picking);
}

void CaptureOverlayPanel::setIgnoresMouseEvents(bool ignores) {
  ignoresMouseEvents_ = ignores;
  syncCatcher();
}

void CaptureOverlayPanel::orderFrontRegardless() {
  if (!isVisible()) show();
  PanelWindowHints::raiseNow(*this);
  syncCatcher();
}

void CaptureOverlayPanel::orderOut() {
  hide();
  syncCatcher();
}

void CaptureOverlayPanel::makeKeyAndOrderFront() {
  orderFrontRegardless();
  if (canBecomeKey()) requestActivate();
}

void CaptureOverlayPanel::stackBelow(uint32_t sibling) {
  PanelWindowHints::stackBelowNow(*this, sibling);
  syncCatcher();
}

void CaptureOverlayPanel::syncCatcher() {
  const bool takesMouse = !ignoresMouseEvents_ && isVisible();
  if (!takesMouse) {
    if (catcher_->isShown()) catcher_->hide();
    return;
  }
  catcher_->setGeometry(geometry());
  if (!catcher_->isShown()) catcher_->show();
  // Right above the panel it stands in for, so our windows above the panel
  // keep their clicks.
  catcher_->stackAbove(registeredID_);
}

void CaptureOverlayPanel::caught(const PointerCatchWindow::Event& event) {
  using Type = PointerCatchWindow::Event::Type;
  if (event.type == Type::moved || event.type == Type::entered) {
    pointerMoved(event.rootPosition);
  } else if (event.type == Type::pressed && event.leftButton) {
    view_.mouseDown();
  }
}

void CaptureOverlayPanel::pointerMoved(const QPointF& rootPosition) {
  if (view_.mouseMoved(rootPosition)) catcher_->setCursor(PointerCatchWindow::Cursor::pointingHand);
}

// While picking the panel takes input too, for the keys; a pointer event
// reaches it only where it was restacked above its catcher.
void CaptureOverlayPanel::mouseMoveEvent(QMouseEvent* event) { pointerMoved(event->globalPosition()); }

void CaptureOverlayPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) view_.mouseDown();
}

CaptureOverlayPlacement CaptureOverlayPanel::placement() const {
  CaptureOverlayPlacement placement;
  placement.size = QSizeF(size());
  placement.windowOrigin = QPointF(geometry().topLeft());
  placement.screens = AreaGrabHandlesController::applicationScreens();
  if (const QScreen* own = screen()) {
    placement.windowScreen =
        AreaGrabHandlesController::Screen{QRectF(own->geometry()), own == QGuiApplication::primaryScreen()};
  }
  placement.translucent = compositing_.isActive();
  return placement;
}

void CaptureOverlayPanel::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatio();
  QImage picture(size() * ratio, QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  {
    QPainter painter(&picture);
    view_.draw(painter, placement());
  }
  // Only what is drawn is shown: transparent pixels show black where no
  // compositing manager blends them.
  const QRegion drawn = QTransform::fromScale(1 / ratio, 1 / ratio).map(paintedRegion(picture));
  if (drawn != shownRegion_) {
    shownRegion_ = drawn;
    WindowShape::showOnly(*this, shownRegion_);
  }
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(QPointF(0, 0), picture);
}

void CaptureOverlayPanel::keyPressEvent(QKeyEvent* event) {
  if (!view_.keyDown(event->key())) QRasterWindow::keyPressEvent(event);
}
