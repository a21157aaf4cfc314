#include "platform/input/x11/HeldKeys.h"

#include "platform/input/x11/ModifierKeys.h"

void HeldKeys::reset(std::span<const uint8_t, 32> pressedBits) {
  held_.reset();
  for (size_t key = 0; key < held_.size(); ++key) held_[key] = (pressedBits[key / 8] >> (key % 8)) & 1;
}

bool HeldKeys::press(uint8_t xKeyCode) {
  const bool wasHeld = held_[xKeyCode];
  held_[xKeyCode] = true;
  return wasHeld;
}

void HeldKeys::release(uint8_t xKeyCode) { held_[xKeyCode] = false; }

uint64_t HeldKeys::modifierFlags(const std::function<uint32_t(uint8_t)>& keysymOf) const {
  uint64_t flags = 0;
  for (size_t key = 0; key < held_.size(); ++key)
    if (held_[key]) flags |= modifierFlagForKeysym(keysymOf(static_cast<uint8_t>(key)));
  return flags;
}
