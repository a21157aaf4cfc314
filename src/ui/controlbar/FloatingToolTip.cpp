/*
 * Keeps one help window, created on first use, and the item it currently belongs to. show places
 * the window beside an anchor and records that anchor; hide acts only for the same anchor, so a
 * late hide from a control the pointer has left does not close a tip another control has just
 * opened.
 */
#include "ui/controlbar/FloatingToolTip.h"

#include "overlay/presentation/HelpTipWindow.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

FloatingToolTip::FloatingToolTip(QObject* parent) : QObject(parent) {}

FloatingToolTip::~FloatingToolTip() = default;

QString FloatingToolTip::text() const { return window_ ? window_->text() : QString(); }

bool FloatingToolTip::isShown() const { return window_ && window_->isVisible(); }

QRect FloatingToolTip::frame() const { return window_ ? window_->frameGeometry() : QRect(); }

void FloatingToolTip::show(QQuickItem* anchor, const QString& text) {
  // An unusable request hides whatever tip is up, since hide is passed the current anchor itself.
  if (!anchor || !anchor->window() || text.isEmpty()) {
    hide(anchor_);
    return;
  }
  anchor_ = anchor;
  if (!window_) window_ = std::make_unique<HelpTipWindow>();
  const QRectF global(anchor->mapToGlobal(QPointF(0, 0)), anchor->size());
  // Falls back to the primary screen, and when there is none at all, to a fixed 1440×900 area as
  // the bounds.
  const QScreen* screen = anchor->window()->screen() ? anchor->window()->screen() : QGuiApplication::primaryScreen();
  window_->showBeside(global, text, screen ? screen->availableGeometry() : QRect(0, 0, 1440, 900));
  emit shownChanged();
}

void FloatingToolTip::hide(QQuickItem* anchor) {
  if (!window_ || anchor != anchor_) return;
  window_->hide();
  anchor_ = nullptr;
  emit shownChanged();
}
