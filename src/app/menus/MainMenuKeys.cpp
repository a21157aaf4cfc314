/*
 * Installs an application-wide event filter for its own lifetime and turns exactly Ctrl+Q and
 * Ctrl+, into the quit and settings actions, consuming the key press only when that action is set.
 */
#include "app/menus/MainMenuKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

MainMenuKeys::MainMenuKeys(Actions actions, QObject* parent) : QObject(parent), actions_(std::move(actions)) {
  QCoreApplication::instance()->installEventFilter(this);
}

MainMenuKeys::~MainMenuKeys() { QCoreApplication::instance()->removeEventFilter(this); }

bool MainMenuKeys::eventFilter(QObject* watched, QEvent* event) {
  // Each key press reaches the window first and then its items: act once,
  // at the window.
  if (event->type() != QEvent::KeyPress || !qobject_cast<QWindow*>(watched)) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // Ctrl must be the only modifier, so Ctrl+Shift+Q passes through; held-down repeats are ignored
  // so one press acts once.
  if (key->modifiers() != Qt::ControlModifier || key->isAutoRepeat()) return false;
  const std::function<void()>* action = nullptr;
  if (key->key() == Qt::Key_Q) action = &actions_.quit;
  if (key->key() == Qt::Key_Comma) action = &actions_.openSettingsWindow;
  if (!action || !*action) return false;
  (*action)();
  return true;
}
