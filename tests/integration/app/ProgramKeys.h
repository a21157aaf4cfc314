#pragma once

#include "model/shortcuts/KeyCombo.h"
#include "model/shortcuts/ShortcutAction.h"

#include <QPoint>
#include <QString>
#include <QStringList>

// Input as a user gives it, through the X server (XTEST, by xdotool): on
// the test display, or on the one named (":N").
bool xdotool(const QStringList& arguments, const QString& display = {});
// The keys xdotool types for a stored combination: its modifiers and the
// character its key gives.
QString xdotoolKeys(const KeyCombo& combo);
// Types the default combination of a shortcut.
bool typeDefaultShortcut(ShortcutAction action, const QString& display = {});
// Moves the pointer there and clicks the first button.
bool clickAt(const QPoint& point, const QString& display = {});
