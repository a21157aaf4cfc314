#pragma once

#include <QString>

#include <cstdint>

// Modifier flags in the values stored shortcuts use.
namespace ModifierFlag {
inline constexpr uint64_t shift = 0x20000;
inline constexpr uint64_t control = 0x40000;
inline constexpr uint64_t option = 0x80000;  // Alt
inline constexpr uint64_t command = 0x100000;  // Super
// The four flags a shortcut consists of; Caps Lock and any other flag are no part of it.
inline constexpr uint64_t mask = shift | control | option | command;

// The modifiers among `flags` as this desktop writes them, each followed by
// a plus, always in the order Ctrl, Alt, Shift, Super: "Ctrl+Shift+".
inline QString labelPrefix(uint64_t flags) {
  QString text;
  if (flags & control) text += QStringLiteral("Ctrl+");
  if (flags & option) text += QStringLiteral("Alt+");
  if (flags & shift) text += QStringLiteral("Shift+");
  if (flags & command) text += QStringLiteral("Super+");
  return text;
}
}  // namespace ModifierFlag

// One key press as the key monitors hand it over: the key's virtual key code
// (the numbering stored shortcuts use), the modifier flags held (other bits
// than ModifierFlag::mask may be set and are ignored) and the text the key
// gives with the modifiers ignored, empty when it gives none.
struct KeyDownEvent {
  uint16_t keyCode = 0;
  uint64_t modifierFlags = 0;
  QString charactersIgnoringModifiers;
  // The keyboard's auto-repeat while the key is held, not a new press.
  bool isRepeat = false;
  // The display server's time of the press, 0 when unknown: one press seen
  // by two monitors carries the same time in both.
  uint32_t serverTime = 0;
};
