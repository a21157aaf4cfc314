/*
 * Checks the two-way translation between X key codes and the virtual key codes shortcuts store. A
 * hand-written list of named keys pins both directions. The whole table is checked for duplicates,
 * for round trips and for the X key code range 8 to 255. Every key the shortcut model can name, or
 * binds by default, must have an X code, and modifiers and unknown codes must have none.
 */
#include "platform/input/x11/KeyCodeTranslation.h"

#include "model/shortcuts/KeyCombo.h"
#include "model/shortcuts/ShortcutManager.h"

#include <gtest/gtest.h>

#include <set>

using namespace KeyCodeTranslation;

namespace {

struct Key {
  const char* name;
  uint32_t xKeyCode;  // of the evdev keymap Xvfb and Xorg load
  uint16_t virtualKeyCode;
};

// Each row pairs a key's X code with its virtual code, and both directions of the translation must
// agree with it.
const Key knownKeys[] = {
    {"A", 38, 0},        {"S", 39, 1},       {"D", 40, 2},      {"B", 56, 11},     {"R", 27, 15},
    {"P", 33, 35},       {"Q", 24, 12},      {"Z", 52, 6},      {"M", 58, 46},     {"L", 46, 37},
    {"1", 10, 18},       {"5", 14, 23},      {"6", 15, 22},     {"0", 19, 29},     {"Return", 36, 36},
    {"Tab", 23, 48},     {"space", 65, 49},  {"BackSpace", 22, 51}, {"Escape", 9, 53}, {"grave", 49, 50},
    {"minus", 20, 27},   {"equal", 21, 24},  {"comma", 59, 43}, {"slash", 61, 44}, {"F1", 67, 122},
    {"F2", 68, 120},     {"F3", 69, 99},     {"F4", 70, 118},   {"F5", 71, 96},    {"F6", 72, 97},
    {"F7", 73, 98},      {"F8", 74, 100},    {"F9", 75, 101},   {"F10", 76, 109},  {"F11", 95, 103},
    {"F12", 96, 111},    {"F13", 191, 105},  {"F16", 194, 106}, {"F20", 198, 90},  {"Left", 113, 123},
    {"Right", 114, 124}, {"Down", 116, 125}, {"Up", 111, 126},  {"Home", 110, 115}, {"Prior", 112, 116},
    {"Delete", 119, 117}, {"KP_Enter", 104, 76}, {"KP_0", 90, 82},
};

}  // namespace

TEST(KeyCodeTranslation, knownKeysTranslateBothWays) {
  for (const Key& key : knownKeys) {
    EXPECT_EQ(virtualKeyCode(key.xKeyCode), key.virtualKeyCode) << key.name;
    EXPECT_EQ(xKeyCode(key.virtualKeyCode), key.xKeyCode) << key.name;
  }
}

TEST(KeyCodeTranslation, everyEntryRoundTripsAndNamesOneKeyOnEachSide) {
  std::set<uint32_t> xCodes;
  std::set<uint16_t> virtualCodes;
  for (const KeyPosition& position : table()) {
    // insert's second is false for a repeated code, so each code may appear in one entry only.
    EXPECT_TRUE(xCodes.insert(position.xKeyCode).second) << position.xKeyCode;
    EXPECT_TRUE(virtualCodes.insert(position.virtualKeyCode).second) << position.virtualKeyCode;
    // The translation is dereferenced directly, so every X code in the table must translate.
    EXPECT_EQ(xKeyCode(*virtualKeyCode(position.xKeyCode)), position.xKeyCode);
    EXPECT_GE(position.xKeyCode, 8u);
    EXPECT_LE(position.xKeyCode, 255u);
  }
}

TEST(KeyCodeTranslation, everyKeyAShortcutNamesOrDefaultsToCanBePressed) {
  for (uint16_t code = 0; code < 128; ++code) {
    // A key counts as named when readableKeyName gives anything other than the generic Key(n)
    // form.
    const bool named = KeyCombo::readableKeyName(code, {}) != QStringLiteral("Key(%1)").arg(code);
    if (named || KeyCombo::isFunctionKey(code)) {
      EXPECT_TRUE(xKeyCode(code)) << code;
    }
  }
  // Default bindings are checked too, so a default on an untranslatable key fails here.
  for (const auto& [action, combo] : ShortcutManager::defaultBindings()) {
    EXPECT_TRUE(xKeyCode(combo.keyCode)) << rawValue(action).toStdString();
  }
}

TEST(KeyCodeTranslation, modifierAndUnknownKeysHaveNoTranslation) {
  // Shift, Control, Alt and Super on both sides, Caps Lock; then codes no key has.
  for (const uint32_t x : {50u, 62u, 37u, 105u, 64u, 108u, 133u, 134u, 66u, 0u, 7u, 256u, 38u + 256u}) {
    EXPECT_FALSE(virtualKeyCode(x)) << x;
  }
  // The virtual side has no translation for these codes either, including 300.
  for (const uint16_t v : {56, 60, 59, 62, 58, 61, 55, 54, 57, 63, 52, 300}) EXPECT_FALSE(xKeyCode(v)) << v;
}
