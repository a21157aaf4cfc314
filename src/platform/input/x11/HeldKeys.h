#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <span>

// The keys held down, followed from the raw presses and releases in the order
// the display server reports them, so the modifiers of a press are those held
// at that moment even when they are let go right after. A press of a key that
// is already held is the keyboard's auto-repeat.
class HeldKeys {
 public:
  // Starts from the server's keymap bit vector: bit k of byte k / 8 is key k.
  void reset(std::span<const uint8_t, 32> pressedBits);
  // True when the key was held already: the press is an auto-repeat.
  bool press(uint8_t xKeyCode);
  void release(uint8_t xKeyCode);
  // The modifier flags of the held keys, each named by `keysymOf`.
  uint64_t modifierFlags(const std::function<uint32_t(uint8_t)>& keysymOf) const;

 private:
  std::bitset<256> held_;
};
