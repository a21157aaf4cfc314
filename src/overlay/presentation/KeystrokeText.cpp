/*
 * Turns a key press into the keystroke display's label, or nothing when the press should not be
 * shown. A press is shown when it carries Control, Option or Command, or when its key code is in
 * the named-key table. Space and Backspace are in that table but still need one of those
 * modifiers. The label is ModifierFlag::labelPrefix of the flags, followed by the key's name, or
 * by the upper-cased characters ignoring modifiers for an unnamed key.
 */
#include "overlay/presentation/KeystrokeText.h"

#include <array>
#include <utility>

namespace KeystrokeText {

namespace {

constexpr uint16_t spaceKey = 49;
constexpr uint16_t deleteKey = 51;

// Keys shown by name, by virtual key code.
constexpr std::array<std::pair<uint16_t, const char16_t*>, 21> namedKeys{{
    {36, u"⏎ Return"}, {48, u"⇥ Tab"}, {49, u"Space"}, {51, u"⌫ Backspace"}, {53, u"⎋ ESC"},
    {122, u"F1"},      {120, u"F2"},   {99, u"F3"},    {118, u"F4"},       {96, u"F5"},
    {97, u"F6"},       {98, u"F7"},    {100, u"F8"},   {101, u"F9"},       {109, u"F10"},
    {103, u"F11"},     {111, u"F12"},  {123, u"←"},    {124, u"→"},        {125, u"↓"},
    {126, u"↑"},
}};

std::optional<QString> keyName(uint16_t keyCode) {
  for (const auto& [code, label] : namedKeys) {
    if (code == keyCode) return QString::fromUtf16(label);
  }
  return std::nullopt;
}

}  // namespace

std::optional<QString> formatSafeShortcutHUD(const KeyDownEvent& event) {
  const uint64_t flags = event.modifierFlags;
  const bool hasCommandModifier =
      (flags & (ModifierFlag::control | ModifierFlag::option | ModifierFlag::command)) != 0;
  std::optional<QString> name = keyName(event.keyCode);
  if (!name && !hasCommandModifier) return std::nullopt;
  if ((event.keyCode == spaceKey || event.keyCode == deleteKey) && !hasCommandModifier) return std::nullopt;
  if (!name) {
    // An unnamed key with no characters has nothing to print, even inside a shortcut.
    if (event.charactersIgnoringModifiers.isEmpty()) return std::nullopt;
    name = event.charactersIgnoringModifiers.toUpper();
  }
  return ModifierFlag::labelPrefix(flags) + *name;
}

}  // namespace KeystrokeText
