#pragma once

#include "platform/input/KeyDownEvent.h"

#include <Qt>

#include <optional>

class GlobalKeyMonitor;
class QKeyEvent;

// Alt is Option, Meta (the Super key on X11) is Command, Control and Shift are
// themselves; AltGr (Qt's group switch) is none of them.
uint64_t modifierFlagsFrom(Qt::KeyboardModifiers modifiers);

// A key press Qt delivered to one of our windows, in the form the shortcuts
// read; none for keys without a virtual key code. The characters come from
// the keyboard layout the global monitor reads, so both monitors name a key
// the same way.
std::optional<KeyDownEvent> keyDownEventFrom(const QKeyEvent& event, const GlobalKeyMonitor& keyboard);
