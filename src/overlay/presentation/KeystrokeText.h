#pragma once

#include "platform/input/KeyDownEvent.h"

#include <QString>

#include <optional>

// The text the keystroke display shows for a key press: only shortcuts
// (a key held with Control, Option or Command) and a few named keys, never
// plain typing. The modifiers come first, written as the shortcut labels
// write them: "Ctrl+Shift+F5".
namespace KeystrokeText {

std::optional<QString> formatSafeShortcutHUD(const KeyDownEvent& event);

}  // namespace KeystrokeText
