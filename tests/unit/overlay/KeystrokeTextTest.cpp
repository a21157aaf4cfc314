/*
 * Checks which key-down events formatSafeShortcutHUD turns into a label, and the label it gives.
 * Each row pairs a key code, modifier flags and typed characters with the expected text, or
 * nullopt for none. Modifiers print as Ctrl, Alt, Shift, Super before the key. Plain or shifted
 * typing, a bare or shifted space and a bare backspace give nothing. Return, Escape and the up
 * arrow show even without a modifier.
 */
#include "overlay/presentation/KeystrokeText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr uint64_t shift = ModifierFlag::shift;
constexpr uint64_t control = ModifierFlag::control;
constexpr uint64_t option = ModifierFlag::option;
constexpr uint64_t command = ModifierFlag::command;
// A flag outside the four modifiers; the rows show it adds no prefix and does not make plain
// typing show.
constexpr uint64_t capsLock = 0x10000;

}  // namespace

TEST(KeystrokeText, showsShortcutsAndNamedKeysButNeverPlainTyping) {
  struct Row {
    uint16_t keyCode;
    uint64_t flags;
    QString characters;
    std::optional<QString> expected;
  };
  const Row rows[] = {
      {8, command, u"c"_s, u"Super+C"_s},
      {96, control | shift, u""_s, u"Ctrl+Shift+F5"_s},
      {123, option | command, u""_s, u"Alt+Super+←"_s},
      {1, shift | command, u"s"_s, u"Shift+Super+S"_s},
      {0, 0, u"a"_s, std::nullopt},
      {0, shift, u"a"_s, std::nullopt},
      {18, shift, u"1"_s, std::nullopt},
      {48, shift, u""_s, u"Shift+⇥ Tab"_s},
      {36, 0, u""_s, u"⏎ Return"_s},
      {49, 0, u" "_s, std::nullopt},
      {49, shift, u" "_s, std::nullopt},
      {49, option, u" "_s, u"Alt+Space"_s},
      {51, 0, u""_s, std::nullopt},
      {51, command, u""_s, u"Super+⌫ Backspace"_s},
      {53, 0, u""_s, u"⎋ ESC"_s},
      {126, capsLock, u""_s, u"↑"_s},
      {0, capsLock, u"a"_s, std::nullopt},
      {0, control | option | shift | command, u"a"_s, u"Ctrl+Alt+Shift+Super+A"_s},
      {7, control, u""_s, std::nullopt},  // a key without text has no name
  };
  for (const Row& row : rows) {
    const KeyDownEvent event{row.keyCode, row.flags, row.characters};
    EXPECT_EQ(KeystrokeText::formatSafeShortcutHUD(event), row.expected)
        << row.keyCode << " flags " << row.flags;
  }
}
