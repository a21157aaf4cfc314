#pragma once

#include "model/shortcuts/ShortcutAction.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QWindow;
class ShortcutManager;

// What the settings row of one shortcut action does: it listens for a new
// shortcut while the manager records its action, starts and stops that with
// its key button and removes the shortcut with its clear button. It keeps no
// state of its own; the key presses reach the manager through the key monitors.
class ShortcutRecorderRow : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QString actionName READ actionName CONSTANT)
  Q_PROPERTY(QString title READ title NOTIFY textsChanged)
  Q_PROPERTY(QString descriptionText READ descriptionText NOTIFY textsChanged)
  Q_PROPERTY(bool isListening READ isListening NOTIFY isListeningChanged)
  Q_PROPERTY(bool hasShortcut READ hasShortcut NOTIFY hasShortcutChanged)
  Q_PROPERTY(QString shortcutText READ shortcutText NOTIFY hasShortcutChanged)

 public:
  ShortcutRecorderRow(ShortcutAction action, ShortcutManager& manager, QObject* parent = nullptr);

  ShortcutAction action() const { return action_; }
  QString actionName() const;
  // Both in the current language; whoever switches it announces textsChanged.
  QString title() const;
  QString descriptionText() const;
  // The manager records this row's action.
  bool isListening() const;
  bool hasShortcut() const;
  // The shortcut as every view shows it; empty without one.
  QString shortcutText() const;

  // Stops listening, keeping the shortcut and the notice; or clears the
  // notice and listens, which stops any other row.
  Q_INVOKABLE void pressKeyButton();
  // Removes the shortcut; a listening row stops.
  Q_INVOKABLE void pressClearButton();

 signals:
  void textsChanged();
  void isListeningChanged();
  void hasShortcutChanged();

 private:
  const ShortcutAction action_;
  QPointer<ShortcutManager> manager_;
};

// Closing the window of the rows ends the listening: otherwise every global
// shortcut stays off and the next key typed into any of our windows is taken
// as the new shortcut. Holds until the connection is broken.
QMetaObject::Connection endShortcutListeningWhenHidden(QWindow& rowsWindow, ShortcutManager& manager);
