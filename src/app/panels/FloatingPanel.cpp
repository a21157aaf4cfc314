/*
 * Sets up a QQuickView as a frameless tool window that stays on top and takes no focus, registers
 * it with the program's window registry and the panel stack when built, and removes it from both
 * when destroyed. Its clear colour follows the compositing watch, and only changes of state are
 * signalled. The mouse handlers let a movable panel be dragged by its background: a left press
 * that QML left unaccepted starts the drag, moves set the position, the release ends it.
 */
#include "app/panels/FloatingPanel.h"

#include "app/panels/PanelStack.h"
#include "platform/display/CompositingWatch.h"
#include "platform/display/OwnWindowRegistry.h"
#include "platform/display/PanelWindowHints.h"

#include <QMouseEvent>
#include <QQuickItem>

const QColor FloatingPanel::opaqueBackground = QColor(30, 30, 32);

FloatingPanel::FloatingPanel(QQmlEngine& engine, CompositingWatch& compositing, PanelStack& stack,
                                   const QRectF& contentRect, bool movable)
    : QQuickView(&engine, nullptr), stack_(stack), movable_(movable) {
  setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  setResizeMode(QQuickView::SizeRootObjectToView);
  // An alpha channel always: a compositing manager may start later.
  QSurfaceFormat surface = format();
  surface.setAlphaBufferSize(8);
  setFormat(surface);
  // The current compositing state first, then every later change.
  applyTranslucency(compositing.isActive());
  connect(&compositing, &CompositingWatch::activeChanged, this, &FloatingPanel::applyTranslucency);
  setFrame(contentRect);
  // The native window must exist before the hints, the registry and the stack level, which need
  // its window.
  create();
  PanelWindowHints::keepOnAllWorkspaces(*this);
  OwnWindowRegistry::shared().add(static_cast<uint32_t>(winId()));
  stack_.setLevel(*this, PanelStack::floatingPanelLevel);
  // Both coordinates are followed, so a diagonal move can emit moved twice.
  connect(this, &QWindow::xChanged, this, &FloatingPanel::moved);
  connect(this, &QWindow::yChanged, this, &FloatingPanel::moved);
}

// Done while winId() still names this panel's window.
FloatingPanel::~FloatingPanel() {
  stack_.remove(*this);
  OwnWindowRegistry::shared().remove(static_cast<uint32_t>(winId()));
}

void FloatingPanel::applyTranslucency(bool translucent) {
  // The colour is set on every call; the signal fires only when the state changes.
  setColor(translucent ? QColor(Qt::transparent) : opaqueBackground);
  if (translucent == translucent_) return;
  translucent_ = translucent;
  emit translucentChanged();
}

void FloatingPanel::setContent(const QUrl& source, const QVariantMap& initialProperties) {
  setInitialProperties(initialProperties);
  setSource(source);
}

QSizeF FloatingPanel::fittingSize() const {
  const QQuickItem* root = rootObject();
  // Without a root, e.g. before setContent, the size is empty (0×0).
  if (!root) return {};
  return {root->implicitWidth(), root->implicitHeight()};
}

QRectF FloatingPanel::frame() const { return QRectF(geometry()); }

// Rounded to whole pixels, since window geometry is integral.
void FloatingPanel::setFrame(const QRectF& frame) { setGeometry(frame.toRect()); }

void FloatingPanel::setIgnoresMouseEvents(bool ignores) { setFlag(Qt::WindowTransparentForInput, ignores); }

void FloatingPanel::orderFrontRegardless() {
  // Shown first, then the stack reapplies the levels so the panel takes its place among them.
  show();
  stack_.restack();
}

void FloatingPanel::orderOut() { hide(); }

void FloatingPanel::mousePressEvent(QMouseEvent* event) {
  QQuickView::mousePressEvent(event);
  // A press that no control took lands on the background.
  if (!movable_ || event->isAccepted() || event->button() != Qt::LeftButton) return;
  // Example: a press at (500, 300) on a panel at (400, 280) gives offset (100, 20); a move to
  // (600, 350) then places the panel at (500, 330).
  dragOffset_ = event->globalPosition() - QPointF(position());
  event->accept();
}

void FloatingPanel::mouseMoveEvent(QMouseEvent* event) {
  // With no drag under way, the event goes on to QML.
  if (!dragOffset_) {
    QQuickView::mouseMoveEvent(event);
    return;
  }
  setPosition((event->globalPosition() - *dragOffset_).toPoint());
  event->accept();
}

void FloatingPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragOffset_) {
    QQuickView::mouseReleaseEvent(event);
    return;
  }
  dragOffset_.reset();
  event->accept();
}
