/*
 * Checks KeyCombo, a key code with modifier flags and the character the key produced, in four
 * uses: the text shown for it, matching against a KeyDownEvent, equality, and a JSON form written
 * by encoded() and read back by fromJson(). Matching and display use only the shift, control,
 * option and command flags and ignore other bits such as capsLock on both sides. Display takes
 * readableKeyName's name for a named code and otherwise the uppercased character, falling back to
 * Key(n) when the character is blank. Decoding accepts only objects whose three members all have
 * the right type and range.
 */
#include "model/shortcuts/KeyCombo.h"

#include "core/JsonDecoding.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Local names for the four modifier flags that matching and display look at.
constexpr uint64_t shift = ModifierFlag::shift;
constexpr uint64_t control = ModifierFlag::control;
constexpr uint64_t option = ModifierFlag::option;
constexpr uint64_t command = ModifierFlag::command;
// Flags outside the four modifiers that key events carry.
constexpr uint64_t capsLock = 0x10000;
constexpr uint64_t numericPad = 0x200000;
constexpr uint64_t function = 0x800000;

}  // namespace

TEST(KeyCombo, displayStrings) {
  struct Row {
    KeyCombo combo;
    QString shown;
  };
  // Modifier text always comes as Ctrl, Alt, Shift, Super, whatever order the flags were combined
  // in. The character is trimmed and uppercased, so " ß " shows as SS, and a blank character gives
  // Key(n).
  const Row rows[] = {
      {{15, option, u"R"_s}, u"Alt+R"_s},
      {{11, option, u"b"_s}, u"Alt+B"_s},
      {{15, control | shift, u"r"_s}, u"Ctrl+Shift+R"_s},
      {{0, shift | control | option | command, u"a"_s}, u"Ctrl+Alt+Shift+Super+A"_s},
      {{122, 0, u"x"_s}, u"F1"_s},
      {{122, command | shift | option | control, u""_s}, u"Ctrl+Alt+Shift+Super+F1"_s},
      {{51, command, u""_s}, u"Super+Backspace"_s},
      {{12, command, u"q"_s}, u"Super+Q"_s},
      {{50, option, u""_s}, u"Alt+Key(50)"_s},
      {{50, 0, u" \n\t"_s}, u"Key(50)"_s},
      {{106, control, u"f"_s}, u"Ctrl+F"_s},  // F16 has no name of its own
      {{96, shift, u""_s}, u"Shift+F5"_s},
      {{36, control, u"\r"_s}, u"Ctrl+Return"_s},
      {{49, option, u" "_s}, u"Alt+Space"_s},
      {{123, command, u""_s}, u"Super+←"_s},
      {{126, option | capsLock, u""_s}, u"Alt+↑"_s},
      {{24, command, u" ß "_s}, u"Super+SS"_s},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.combo.displayString(), row.shown) << row.combo.keyCode;
  }
}

TEST(KeyCombo, namedKeys) {
  const std::pair<uint16_t, QString> names[] = {
      {36, u"Return"_s}, {48, u"Tab"_s},  {49, u"Space"_s}, {51, u"Backspace"_s},   {122, u"F1"_s},  {120, u"F2"_s},
      {99, u"F3"_s},     {118, u"F4"_s},  {96, u"F5"_s},    {97, u"F6"_s},  {98, u"F7"_s},   {100, u"F8"_s},
      {101, u"F9"_s},    {109, u"F10"_s}, {103, u"F11"_s},  {111, u"F12"_s}, {105, u"F13"_s}, {107, u"F14"_s},
      {113, u"F15"_s},   {123, u"←"_s},   {124, u"→"_s},    {125, u"↓"_s},  {126, u"↑"_s},
  };
  // For every named code the name wins over the character passed in.
  for (const auto& [code, name] : names) EXPECT_EQ(KeyCombo::readableKeyName(code, u"z"_s), name) << code;
  // Codes 106, 64, 79, 80 and 90 are function keys in the next test but have no name, so like 53
  // and 0 they show the uppercased fallback Z.
  for (const uint16_t unnamed : {106, 64, 79, 80, 90, 53, 0, 117}) {
    EXPECT_EQ(KeyCombo::readableKeyName(unnamed, u"z"_s), u"Z"_s) << unnamed;
  }
}

TEST(KeyCombo, functionKeysAreF1ToF20) {
  // Twenty codes in F1-to-F20 order. Every code from 0 to 255 is checked, so no code outside this
  // list may count as a function key.
  const uint16_t functionKeys[] = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109,
                                   103, 111, 105, 107, 113, 106, 64, 79, 80, 90};
  for (uint16_t code = 0; code < 256; ++code) {
    EXPECT_EQ(KeyCombo::isFunctionKey(code), std::ranges::count(functionKeys, code) == 1) << code;
  }
}

TEST(KeyCombo, matchesOnKeyAndTheFourModifiersOnly) {
  const KeyCombo optionR{15, option, u"R"_s};
  struct Row {
    KeyDownEvent event;
    bool matches;
  };
  // The character and its case play no part, and the capsLock, numericPad and function bits are
  // dropped. An extra shift, an extra command, a missing option or a different key code makes the
  // match fail.
  const Row rows[] = {
      {{15, option, u"r"_s}, true},
      {{15, option | capsLock, u"R"_s}, true},
      {{15, option | numericPad | function, u""_s}, true},
      {{15, option | shift, u"r"_s}, false},
      {{15, option | command, u"r"_s}, false},
      {{15, 0, u"r"_s}, false},
      {{14, option, u"r"_s}, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(optionR.matches(row.event), row.matches) << row.event.modifierFlags << " " << row.event.keyCode;
  }
  // Bits outside the mask count on neither side.
  EXPECT_TRUE((KeyCombo{96, function, u""_s}).matches({96, 0, u""_s}));
}

TEST(KeyCombo, equalityIncludesTheCaseOfTheCharacter) {
  const KeyCombo upper{15, option, u"R"_s};
  const KeyCombo lower{15, option, u"r"_s};
  // Equality compares the character exactly, while matches() ignores it, so two unequal combos can
  // match the same press.
  EXPECT_NE(upper, lower);
  EXPECT_EQ(upper, (KeyCombo{15, option, u"R"_s}));
  EXPECT_NE(upper, (KeyCombo{15, option | shift, u"R"_s}));
  EXPECT_NE(upper, (KeyCombo{16, option, u"R"_s}));
  const KeyDownEvent press{15, option, u"r"_s};
  EXPECT_TRUE(upper.matches(press));
  EXPECT_TRUE(lower.matches(press));
}

TEST(KeyCombo, encodesItsMembersInOrder) {
  // Members are written as keyCode, modifierRawValue, keyCharacter. Option alone is 524288 and all
  // four modifiers together 1966080; a quote and a backslash are escaped, and a non-ASCII
  // character is written as is.
  EXPECT_EQ((KeyCombo{15, option, u"R"_s}).encoded(), R"({"keyCode":15,"modifierRawValue":524288,"keyCharacter":"R"})");
  EXPECT_EQ((KeyCombo{0, 0, u"\"\\"_s}).encoded(), R"({"keyCode":0,"modifierRawValue":0,"keyCharacter":"\"\\"})");
  EXPECT_EQ((KeyCombo{65535, shift | control | option | command, u"é"_s}).encoded(),
            R"({"keyCode":65535,"modifierRawValue":1966080,"keyCharacter":"é"})");
}

TEST(KeyCombo, decodesCompleteObjectsOnly) {
  struct Row {
    QByteArray json;
    std::optional<KeyCombo> decoded;
  };
  // Member order and extra members do not matter. A missing or null member, a wrong type, a
  // fraction, a keyCode outside 0 to 65535 or a negative modifierRawValue rejects the object.
  const Row rows[] = {
      {R"({"keyCode":15,"modifierRawValue":524288,"keyCharacter":"R"})", KeyCombo{15, option, u"R"_s}},
      {R"({"keyCharacter":"","modifierRawValue":0,"keyCode":96,"extra":[1]})", KeyCombo{96, 0, u""_s}},
      {R"({"keyCode":0,"modifierRawValue":1966080,"keyCharacter":"\"\\"})", KeyCombo{0, 1966080, u"\"\\"_s}},
      {R"({"keyCode":15,"modifierRawValue":524288})", std::nullopt},
      {R"({"keyCode":15,"modifierRawValue":524288,"keyCharacter":null})", std::nullopt},
      {R"({"keyCode":"15","modifierRawValue":524288,"keyCharacter":"R"})", std::nullopt},
      {R"({"keyCode":15.5,"modifierRawValue":524288,"keyCharacter":"R"})", std::nullopt},
      {R"({"keyCode":15,"modifierRawValue":true,"keyCharacter":"R"})", std::nullopt},
      {R"({"keyCode":15,"modifierRawValue":524288,"keyCharacter":82})", std::nullopt},
      {R"({"keyCode":-1,"modifierRawValue":524288,"keyCharacter":"R"})", std::nullopt},
      {R"({"keyCode":65536,"modifierRawValue":524288,"keyCharacter":"R"})", std::nullopt},
      {R"({"keyCode":15,"modifierRawValue":-524288,"keyCharacter":"R"})", std::nullopt},
  };
  for (const Row& row : rows) {
    const auto object = JsonDecoding::parseObject(row.json);
    // Every row is valid JSON, so a nullopt comes from fromJson and not from parsing.
    ASSERT_TRUE(object) << row.json.constData();
    EXPECT_EQ(KeyCombo::fromJson(*object), row.decoded) << row.json.constData();
  }
}

TEST(KeyCombo, encodedFormDecodesToTheSameCombination) {
  // Includes the function bit, which survives the round trip even though matching ignores it, and
  // characters that need escaping.
  const KeyCombo combos[] = {{15, option, u"R"_s}, {0, 0, u""_s}, {122, shift | function, u"\n"_s},
                             {65535, command, u"\"ä\\/"_s}};
  for (const KeyCombo& combo : combos) {
    const auto object = JsonDecoding::parseObject(combo.encoded());
    ASSERT_TRUE(object) << combo.encoded().constData();
    EXPECT_EQ(KeyCombo::fromJson(*object), combo);
  }
}
