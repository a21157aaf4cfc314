/*
 * Shows one frameless tool-tip window below, or else above, a Qt Quick item. The window is created
 * on first show and stays registered as one of the application's own windows until this object is
 * destroyed. show places it with placedFrame against the item's screen. hide closes it only for
 * the item that opened it, so a late hide from an earlier anchor leaves a newer tip up. Each show
 * and each hide that closes it emits shownChanged.
 */
#include "ui/FloatingToolTip.h"

#include "platform/display/OwnWindowRegistry.h"

#include <QGuiApplication>
#include <QLabel>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <algorithm>

namespace {

// Space between the control and its tip.
constexpr int anchorGap = 6;

// For example, a 100x20 tip under an anchor centred at x 500 with its bottom at 300 starts at
// (450, 306). If 306 + 20 passes the screen bottom, it moves above the anchor, to the anchor top
// minus 6 minus 20. x is then clamped into the screen, where std::max pins a tip wider than the
// screen to the left edge, and y never goes above the screen top.
QRect placedFrame(const QSize& size, const QRectF& anchor, const QRect& screen) {
  QPoint topLeft(static_cast<int>(anchor.center().x()) - size.width() / 2, static_cast<int>(anchor.bottom()) + anchorGap);
  if (topLeft.y() + size.height() > screen.bottom())
    topLeft.setY(static_cast<int>(anchor.top()) - anchorGap - size.height());
  topLeft.setX(std::clamp(topLeft.x(), screen.left(), std::max(screen.left(), screen.right() - size.width())));
  topLeft.setY(std::max(topLeft.y(), screen.top()));
  return {topLeft, size};
}

}  // namespace

FloatingToolTip::FloatingToolTip(QObject* parent) : QObject(parent) {}

FloatingToolTip::~FloatingToolTip() {
  // Removes the registry entry that label() added under the same window id.
  if (label_) OwnWindowRegistry::shared().remove(static_cast<uint32_t>(label_->winId()));
}

QLabel& FloatingToolTip::label() {
  if (label_) return *label_;
  // The label is created only on first need, so text, isShown and frame report empty, false and an
  // empty rect until then.
  label_ = std::make_unique<QLabel>();
  label_->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
  label_->setAttribute(Qt::WA_ShowWithoutActivating);
  // Opaque: it must read well with or without a compositing manager.
  label_->setStyleSheet(QStringLiteral("QLabel { background: #2a2a2d; color: white; border: 1px solid #4a4a4f;"
                                       " padding: 4px 8px; font-size: 12px; }"));
  label_->setWordWrap(false);
  OwnWindowRegistry::shared().add(static_cast<uint32_t>(label_->winId()));
  return *label_;
}

QString FloatingToolTip::text() const { return label_ ? label_->text() : QString(); }

bool FloatingToolTip::isShown() const { return label_ && label_->isVisible(); }

QRect FloatingToolTip::frame() const { return label_ ? label_->frameGeometry() : QRect(); }

void FloatingToolTip::show(QQuickItem* anchor, const QString& text) {
  // Passing anchor_ makes the check in hide match, so a bad request closes whatever tip is up.
  if (!anchor || !anchor->window() || text.isEmpty()) {
    hide(anchor_);
    return;
  }
  anchor_ = anchor;
  QLabel& tip = label();
  tip.setText(text);
  tip.adjustSize();
  const QRectF global(anchor->mapToGlobal(QPointF(0, 0)), anchor->size());
  const QScreen* screen = anchor->window()->screen() ? anchor->window()->screen() : QGuiApplication::primaryScreen();
  // Without any screen, placement falls back to a fixed 1440x900 area.
  tip.setGeometry(placedFrame(tip.size(), global, screen ? screen->availableGeometry() : QRect(0, 0, 1440, 900)));
  tip.show();
  tip.raise();
  emit shownChanged();
}

void FloatingToolTip::hide(QQuickItem* anchor) {
  // A hide for another item, or before any tip exists, changes nothing and emits nothing.
  if (!label_ || anchor != anchor_) return;
  label_->hide();
  anchor_ = nullptr;
  emit shownChanged();
}
