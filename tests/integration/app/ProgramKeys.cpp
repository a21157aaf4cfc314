/*
 * Turns test input into xdotool runs, each a separate process that counts as done only when it
 * exits normally with status zero.
 */
#include "ProgramKeys.h"

#include "model/shortcuts/ShortcutManager.h"

#include <QProcess>

using namespace Qt::StringLiterals;

bool xdotool(const QStringList& arguments, const QString& display) {
  QProcess process;
  // An empty display leaves DISPLAY as the test process inherited it.
  if (!display.isEmpty()) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, display);
    process.setProcessEnvironment(environment);
  }
  process.start(u"xdotool"_s, arguments);
  // waitForFinished uses Qt's default limit of 30 s, so a run that cannot start or hangs past that
  // counts as failed.
  return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString xdotoolKeys(const KeyCombo& combo) {
  QStringList keys;
  if (combo.modifiers() & ModifierFlag::control) keys << u"ctrl"_s;
  if (combo.modifiers() & ModifierFlag::option) keys << u"alt"_s;
  if (combo.modifiers() & ModifierFlag::shift) keys << u"shift"_s;
  if (combo.modifiers() & ModifierFlag::command) keys << u"super"_s;
  // The modifiers always come first in this order; for example, control and shift with key "D"
  // give "ctrl+shift+d".
  keys << combo.keyCharacter.toLower();
  return keys.join(u'+');
}

bool typeDefaultShortcut(ShortcutAction action, const QString& display) {
  return xdotool({u"key"_s, xdotoolKeys(ShortcutManager::defaultBindings().at(action))}, display);
}

bool clickAt(const QPoint& point, const QString& display) {
  return xdotool({u"mousemove"_s, QString::number(point.x()), QString::number(point.y()), u"click"_s, u"1"_s},
                 display);
}
