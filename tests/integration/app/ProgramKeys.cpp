#include "ProgramKeys.h"

#include "model/shortcuts/ShortcutManager.h"

#include <QProcess>

using namespace Qt::StringLiterals;

bool xdotool(const QStringList& arguments) { return QProcess::execute(u"xdotool"_s, arguments) == 0; }

QString xdotoolKeys(const KeyCombo& combo) {
  QStringList keys;
  if (combo.modifiers() & ModifierFlag::control) keys << u"ctrl"_s;
  if (combo.modifiers() & ModifierFlag::option) keys << u"alt"_s;
  if (combo.modifiers() & ModifierFlag::shift) keys << u"shift"_s;
  if (combo.modifiers() & ModifierFlag::command) keys << u"super"_s;
  keys << combo.keyCharacter.toLower();
  return keys.join(u'+');
}

bool typeDefaultShortcut(ShortcutAction action) {
  return xdotool({u"key"_s, xdotoolKeys(ShortcutManager::defaultBindings().at(action))});
}

bool clickAt(const QPoint& point) {
  return xdotool({u"mousemove"_s, QString::number(point.x()), QString::number(point.y()), u"click"_s, u"1"_s});
}
