#pragma once

#include "platform/input/KeyDownEvent.h"

#include <array>
#include <cstdint>

// The last few key presses one monitor took, named by key and server time, so
// the other monitor can tell when it sees the same press: a key typed into one
// of our windows reaches both, in either order.
class RecentKeyPresses {
 public:
  // Presses of unknown time are never remembered.
  void remember(const KeyDownEvent& event);
  bool contains(const KeyDownEvent& event) const;

 private:
  struct Press {
    uint16_t keyCode = 0;
    uint32_t serverTime = 0;
  };
  // The other monitor's copy of a press arrives within a few presses.
  std::array<Press, 32> presses_{};
  size_t next_ = 0;
};
