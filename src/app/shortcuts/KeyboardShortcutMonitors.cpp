/*
 * Routes key presses from two sources to shortcut recording, window-pick cancelling or shortcut
 * actions. One source is an application-wide event filter for this program's windows; the other is
 * a global key monitor. Two memories keep a single press from acting twice. A press seen locally
 * is ignored by the global handler. A press the global handler acted on is swallowed locally
 * without acting again. install sets everything up once, and remove, also run by the destructor,
 * undoes it.
 */
#include "app/shortcuts/KeyboardShortcutMonitors.h"

#include "app/shortcuts/QtKeyDownEvent.h"
#include "app/shortcuts/ShortcutDispatch.h"
#include "model/AppViewModel.h"
#include "model/capture/CaptureTargetModel.h"
#include "model/shortcuts/KeyCombo.h"
#include "model/shortcuts/ShortcutManager.h"
#include "platform/input/GlobalKeyMonitor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QtDebug>

KeyboardShortcutMonitors::KeyboardShortcutMonitors(AppViewModel& model, GlobalKeyMonitor& globalMonitor,
                                                   QObject* parent)
    : QObject(parent), model_(&model), globalMonitor_(globalMonitor) {}

KeyboardShortcutMonitors::~KeyboardShortcutMonitors() { remove(); }

bool KeyboardShortcutMonitors::install() {
  // Repeated calls return true without a second filter, connection or monitor start.
  if (installed_) return true;
  installed_ = true;
  QCoreApplication::instance()->installEventFilter(this);
  connect(&model_->shortcutManager(), &ShortcutManager::alertSoundRequested, this, [] { QApplication::beep(); });
  // The callback holds a QPointer, so a key event that arrives after destruction is dropped.
  const bool global = globalMonitor_.start([self = QPointer<KeyboardShortcutMonitors>(this)](const KeyDownEvent& event) {
    if (self) self->handleGlobalKeyDown(event);
  });
  // Without the global monitor, the local filter and the beep stay installed, and installed_ stays
  // true so remove still cleans up.
  if (!global) qWarning().noquote() << globalMonitor_.unavailableReason();
  return global;
}

void KeyboardShortcutMonitors::remove() {
  if (!installed_) return;
  installed_ = false;
  globalMonitor_.stop();
  QCoreApplication::instance()->removeEventFilter(this);
  // Drops every connection from the shortcut manager to this object, including the beep.
  if (model_) disconnect(&model_->shortcutManager(), nullptr, this, nullptr);
}

bool KeyboardShortcutMonitors::eventFilter(QObject* watched, QEvent* event) {
  // A key press goes to its window first and is then handed on to the item
  // or widget that has the focus; take it once, at the window.
  if (event->type() != QEvent::KeyPress || !watched->isWindowType()) return false;
  const auto keyDown = keyDownEventFrom(static_cast<const QKeyEvent&>(*event), globalMonitor_);
  // An event that cannot be converted is passed on. A true result consumes the press at its
  // window.
  return keyDown && handleLocalKeyDown(*keyDown);
}

void KeyboardShortcutMonitors::handleGlobalKeyDown(const KeyDownEvent& event) {
  // A press the local filter has already seen wins over the global one.
  if (!model_ || seenLocally_.contains(event)) return;
  if (cancelsWindowPicking(event)) {
    handledGlobally_.remember(event);
    model_->captureTarget().cancelWindowPicking();
    return;
  }
  if (const auto action = model_->shortcutManager().matchedAction(event)) {
    handledGlobally_.remember(event);
    runShortcut(*action, event);
  }
}

bool KeyboardShortcutMonitors::handleLocalKeyDown(const KeyDownEvent& event) {
  if (!model_) return false;
  // Remembered before any check, so the global monitor ignores this press whatever happens next.
  seenLocally_.remember(event);
  // The global monitor has already acted on this press; only keep it from the window.
  if (handledGlobally_.contains(event)) return true;
  ShortcutManager& shortcuts = model_->shortcutManager();
  // While a shortcut is being recorded, every press, Escape included, goes to the assignment and
  // is consumed.
  if (const auto recorded = shortcuts.recordingAction()) {
    shortcuts.tryAssign(event, *recorded);
    return true;
  }
  // Escape cancels only while a window pick is active; otherwise it falls through to shortcut
  // matching.
  if (cancelsWindowPicking(event)) {
    model_->captureTarget().cancelWindowPicking();
    return true;
  }
  if (const auto action = shortcuts.matchedAction(event)) {
    runShortcut(*action, event);
    return true;
  }
  // An unmatched press goes on to the focused item or widget.
  return false;
}

bool KeyboardShortcutMonitors::cancelsWindowPicking(const KeyDownEvent& event) const {
  return event.keyCode == KeyCombo::escapeKeyCode && model_->captureTarget().isPickingWindowActively();
}

void KeyboardShortcutMonitors::runShortcut(ShortcutAction action, const KeyDownEvent& event) {
  // Repeated presses are still consumed but do nothing, so holding a shortcut runs it once.
  if (!event.isRepeat) performShortcutAction(*model_, action);
}
