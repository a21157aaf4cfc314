// Which held keys and which Qt modifiers count as which shortcut modifier.
#include "app/shortcuts/QtKeyDownEvent.h"
#include "platform/input/x11/ModifierKeys.h"

#include <gtest/gtest.h>

namespace {

// Pairs an X11 keysym with the shortcut modifier flag it must map to. The name labels a failing
// row, and a flag of 0 means the key is no shortcut modifier.
struct KeysymCase {
  const char* name;
  uint32_t keysym;
  uint64_t flag;
};

// Left and right variants map to the same flag, and Meta_L counts as option like Alt. AltGr,
// Mode_switch, the lock keys, Hyper_L and a plain letter all map to 0.
const KeysymCase keysymCases[] = {
    {"Shift_L", 0xffe1, ModifierFlag::shift},
    {"Shift_R", 0xffe2, ModifierFlag::shift},
    {"Control_L", 0xffe3, ModifierFlag::control},
    {"Control_R", 0xffe4, ModifierFlag::control},
    {"Alt_L", 0xffe9, ModifierFlag::option},
    {"Alt_R", 0xffea, ModifierFlag::option},
    {"Meta_L", 0xffe7, ModifierFlag::option},
    {"Super_L", 0xffeb, ModifierFlag::command},
    {"Super_R", 0xffec, ModifierFlag::command},
    {"ISO_Level3_Shift (AltGr)", 0xfe03, 0},
    {"Mode_switch", 0xff7e, 0},
    {"Caps_Lock", 0xffe5, 0},
    {"Num_Lock", 0xff7f, 0},
    {"Hyper_L", 0xffed, 0},
    {"r", 'r', 0},
};

TEST(ModifierKeys, eachModifierKeyCountsAsItsShortcutModifier) {
  for (const KeysymCase& c : keysymCases) EXPECT_EQ(modifierFlagForKeysym(c.keysym), c.flag) << c.name;
}

// Each row holds a combination of Qt modifier bits and expects the OR of the matching shortcut
// flags.
struct QtCase {
  const char* name;
  Qt::KeyboardModifiers modifiers;
  uint64_t flags;
};

// Meta maps to command. The AltGr and keypad bits are dropped without masking the others, so AltGr
// with Shift still yields shift. All four real modifiers together give ModifierFlag::mask.
const QtCase qtCases[] = {
    {"none", Qt::NoModifier, 0},
    {"Alt", Qt::AltModifier, ModifierFlag::option},
    {"Meta (Super)", Qt::MetaModifier, ModifierFlag::command},
    {"Control", Qt::ControlModifier, ModifierFlag::control},
    {"Shift", Qt::ShiftModifier, ModifierFlag::shift},
    {"AltGr", Qt::GroupSwitchModifier, 0},
    {"keypad", Qt::KeypadModifier, 0},
    {"AltGr with Shift", Qt::GroupSwitchModifier | Qt::ShiftModifier, ModifierFlag::shift},
    {"all four", Qt::AltModifier | Qt::MetaModifier | Qt::ControlModifier | Qt::ShiftModifier, ModifierFlag::mask},
};

TEST(QtModifiers, eachQtModifierCountsAsItsShortcutModifier) {
  for (const QtCase& c : qtCases) EXPECT_EQ(modifierFlagsFrom(c.modifiers), c.flags) << c.name;
}

}  // namespace
