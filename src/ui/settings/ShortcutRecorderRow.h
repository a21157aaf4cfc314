#pragma once

#include "model/shortcuts/ShortcutAction.h"

#include <QObject>
#include <QPointer>

class QWindow;
class ShortcutManager;

// What the settings row of one shortcut action does: it listens for a new
// shortcut while the manager records its action, starts and stops that with
// its key button and removes the shortcut with its clear button. It keeps no
// state of its own; the key presses reach the manager through the key monitors.
class ShortcutRecorderRow : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool isListening READ isListening NOTIFY isListeningChanged)
  Q_PROPERTY(bool hasShortcut READ hasShortcut NOTIFY hasShortcutChanged)

 public:
  ShortcutRecorderRow(ShortcutAction action, ShortcutManager& manager, QObject* parent = nullptr);

  ShortcutAction action() const { return action_; }
  // The manager records this row's action.
  bool isListening() const;
  bool hasShortcut() const;

  // Stops listening, keeping the shortcut and the notice; or clears the
  // notice and listens, which stops any other row.
  Q_INVOKABLE void pressKeyButton();
  // Removes the shortcut; a listening row stops.
  Q_INVOKABLE void pressClearButton();

 signals:
  void isListeningChanged();
  void hasShortcutChanged();

 private:
  const ShortcutAction action_;
  QPointer<ShortcutManager> manager_;
};

// Closing the window of the rows ends the listening: otherwise every global
// shortcut stays off and the next key typed into any of our windows is taken
// as the new shortcut.
void endShortcutListeningWhenHidden(QWindow& rowsWindow, ShortcutManager& manager);
