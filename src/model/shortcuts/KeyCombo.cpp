/*
 * Names, compares and serializes recorded key combinations. A key's name comes from a fixed table
 * of named keys, then from the recorded character, then from the raw code. Matching compares the
 * key code and the masked modifier bits only. encoded writes the JSON by hand so that the member
 * order stays fixed, and fromJson reads it back through JsonDecoding, rejecting values out of
 * range for the fields.
 */
#include "model/shortcuts/KeyCombo.h"

#include "core/JsonDecoding.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// These are the codes isFunctionKey accepts; it only tests membership, so their order carries no
// meaning.
constexpr std::array<uint16_t, 20> functionKeyCodes = {122, 120, 99,  118, 96,  97, 98, 100, 101, 109,
                                                       103, 111, 105, 107, 113, 106, 64, 79,  80,  90};

const std::pair<uint16_t, QString>* namedKey(uint16_t keyCode) {
  static const std::array<std::pair<uint16_t, QString>, 23> names = {{
      {36, u"Return"_s}, {48, u"Tab"_s},   {49, u"Space"_s},  {51, u"Backspace"_s},  {122, u"F1"_s},  {120, u"F2"_s},
      {99, u"F3"_s},     {118, u"F4"_s},   {96, u"F5"_s},     {97, u"F6"_s},      {98, u"F7"_s},   {100, u"F8"_s},
      {101, u"F9"_s},    {109, u"F10"_s},  {103, u"F11"_s},   {111, u"F12"_s},    {105, u"F13"_s}, {107, u"F14"_s},
      {113, u"F15"_s},   {123, u"\u2190"_s}, {124, u"\u2192"_s}, {125, u"\u2193"_s}, {126, u"\u2191"_s},
  }};
  // A linear search by code: the first pair with that code wins, and a miss returns null so the
  // caller falls back to the character.
  const auto found = std::ranges::find(names, keyCode, &std::pair<uint16_t, QString>::first);
  return found == names.end() ? nullptr : &*found;
}

// The text as a quoted JSON string, escaped the way the JSON writer does it.
QByteArray jsonString(const QString& text) {
  // Serializing a one-element array and cutting off the brackets leaves the string with its quotes
  // and escapes, so ["a"] becomes "a".
  const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return array.mid(1, array.size() - 2);
}

}  // namespace

QString KeyCombo::displayString() const {
  return ModifierFlag::labelPrefix(modifierRawValue) + readableKeyName(keyCode, keyCharacter);
}

QString KeyCombo::readableKeyName(uint16_t keyCode, const QString& fallbackChar) {
  if (const auto* named = namedKey(keyCode)) return named->second;
  // The character is upper-cased and trimmed, so a recorded "a" shows as "A" and a character that
  // is only whitespace counts as none.
  const QString character = fallbackChar.toUpper().trimmed();
  if (!character.isEmpty()) return character;
  // With no name and no character, the raw code is shown, for example Key(42).
  return u"Key(%1)"_s.arg(keyCode);
}

bool KeyCombo::isFunctionKey(uint16_t keyCode) { return std::ranges::count(functionKeyCodes, keyCode) > 0; }

bool KeyCombo::matches(const KeyDownEvent& event) const {
  // XOR keeps the bits where the event and the combination differ, and the mask keeps only the
  // modifier bits, so bits outside the mask never prevent a match.
  return event.keyCode == keyCode && ((event.modifierFlags ^ modifierRawValue) & ModifierFlag::mask) == 0;
}

QByteArray KeyCombo::encoded() const {
  return "{\"keyCode\":" + QByteArray::number(keyCode) + ",\"modifierRawValue\":" +
         QByteArray::number(modifierRawValue) + ",\"keyCharacter\":" + jsonString(keyCharacter) + '}';
}

std::optional<KeyCombo> KeyCombo::fromJson(const QJsonObject& object) {
  const auto code = JsonDecoding::integer(object, u"keyCode");
  const auto modifier = JsonDecoding::integer(object, u"modifierRawValue");
  const auto character = JsonDecoding::string(object, u"keyCharacter");
  if (!code || !modifier || !character) return std::nullopt;
  // The fields are unsigned, the key code 16 bits wide: anything else is no stored combination.
  if (*code < 0 || *code > std::numeric_limits<uint16_t>::max() || *modifier < 0) return std::nullopt;
  // The range check above means the cast cannot truncate the key code.
  return KeyCombo{static_cast<uint16_t>(*code), static_cast<uint64_t>(*modifier), *character};
}
