/*
 * Refuses every close event when the window has no close button; a closable one emits
 * closedByUser, then closes normally.
 */
#include "app/menus/SecondaryWindow.h"

#include <QEvent>

SecondaryWindow::SecondaryWindow(QQmlEngine* engine, bool closable)
    : QQuickView(engine, nullptr), closable_(closable) {}

bool SecondaryWindow::event(QEvent* event) {
  if (event->type() == QEvent::Close) {
    if (!closable_) {
      event->ignore();
      return true;
    }
    emit closedByUser();
  }
  return QQuickView::event(event);
}
