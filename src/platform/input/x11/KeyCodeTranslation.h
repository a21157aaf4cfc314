#pragma once

#include <cstdint>
#include <optional>
#include <span>

// Translates between X key codes and the virtual key codes stored shortcuts
// use. Both name a physical key position whatever the keyboard layout; the X
// key codes are those of the evdev keymap Xorg and Xvfb use (evdev code + 8).
// Modifier keys have no entry: they change a key press and are never one.
namespace KeyCodeTranslation {

struct KeyPosition {
  uint32_t xKeyCode;
  uint16_t virtualKeyCode;
};

// Every key with a counterpart on both sides, each code appearing once.
std::span<const KeyPosition> table();

std::optional<uint16_t> virtualKeyCode(uint32_t xKeyCode);
std::optional<uint32_t> xKeyCode(uint16_t virtualKeyCode);

}  // namespace KeyCodeTranslation
