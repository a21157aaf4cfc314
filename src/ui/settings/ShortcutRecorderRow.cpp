/*
 * Maps one action's row onto the shared shortcut manager: every read asks the manager, and the
 * manager's recording and binding signals become the row's change signals. Once the manager is
 * gone, each read yields false or empty and each button does nothing.
 */
#include "ui/settings/ShortcutRecorderRow.h"

#include "model/shortcuts/ShortcutManager.h"

#include <QWindow>

ShortcutRecorderRow::ShortcutRecorderRow(ShortcutAction action, ShortcutManager& manager, QObject* parent)
    : QObject(parent), action_(action), manager_(&manager) {
  connect(&manager, &ShortcutManager::recordingActionChanged, this, &ShortcutRecorderRow::isListeningChanged);
  connect(&manager, &ShortcutManager::bindingsChanged, this, &ShortcutRecorderRow::hasShortcutChanged);
}

QString ShortcutRecorderRow::actionName() const { return rawValue(action_); }
QString ShortcutRecorderRow::title() const { return ::title(action_); }
QString ShortcutRecorderRow::descriptionText() const { return ::descriptionText(action_); }

bool ShortcutRecorderRow::isListening() const { return manager_ && manager_->recordingAction() == action_; }

bool ShortcutRecorderRow::hasShortcut() const { return manager_ && manager_->bindings().contains(action_); }

QString ShortcutRecorderRow::shortcutText() const {
  if (!hasShortcut()) return {};
  // hasShortcut has just confirmed the binding exists, so at cannot miss.
  return manager_->bindings().at(action_).displayString();
}

void ShortcutRecorderRow::pressKeyButton() {
  if (!manager_) return;
  if (isListening()) {
    manager_->setRecordingAction(std::nullopt);
    return;
  }
  // Clearing the notice before recording starts hides the notice of an earlier attempt.
  manager_->setValidationNotice(std::nullopt);
  manager_->setRecordingAction(action_);
}

void ShortcutRecorderRow::pressClearButton() {
  if (manager_) manager_->clearBinding(action_);
}

QMetaObject::Connection endShortcutListeningWhenHidden(QWindow& rowsWindow, ShortcutManager& manager) {
  // The manager is the connection's context, so the link also ends when the manager is destroyed.
  return QObject::connect(&rowsWindow, &QWindow::visibleChanged, &manager, [&manager](bool visible) {
    if (!visible && manager.recordingAction()) manager.setRecordingAction(std::nullopt);
  });
}
