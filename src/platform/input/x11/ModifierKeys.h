#pragma once

#include <cstdint>

// The modifier flag a held key adds, named by the keysym the keyboard layout
// gives the key without modifiers: Alt and Meta are Option, Super is Command,
// Control and Shift are themselves. AltGr (ISO_Level3_Shift, Mode_switch)
// chooses characters and is no shortcut modifier; 0 for every other key.
uint64_t modifierFlagForKeysym(uint32_t keysym);
