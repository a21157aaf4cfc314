#pragma once

#include "model/shortcuts/KeyCombo.h"
#include "model/shortcuts/ShortcutAction.h"

#include <QByteArray>

#include <map>
#include <optional>

// The shortcut of each action; an action without an entry has none. Kept in
// the actions' declaration order, which is also the order lookups try them.
using ShortcutBindings = std::map<ShortcutAction, KeyCombo>;

// The stored form: one compact JSON object from action raw value to combination.
QByteArray encodeShortcutBindings(const ShortcutBindings& bindings);
// None when the text is not a JSON object whose members are all complete
// combinations; members naming no action are dropped.
std::optional<ShortcutBindings> decodeShortcutBindings(const QByteArray& json);
