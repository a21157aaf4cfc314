/*
 * A ring of 32 slots: remember overwrites the oldest slot, and contains scans them all.
 */
#include "app/shortcuts/RecentKeyPresses.h"

#include <algorithm>

void RecentKeyPresses::remember(const KeyDownEvent& event) {
  // Empty slots hold time zero. Refusing zero here and in contains keeps a timeless press from
  // matching them.
  if (event.serverTime == 0) return;
  presses_[next_] = {event.keyCode, event.serverTime};
  next_ = (next_ + 1) % presses_.size();
}

bool RecentKeyPresses::contains(const KeyDownEvent& event) const {
  if (event.serverTime == 0) return false;
  return std::any_of(presses_.begin(), presses_.end(), [&](const Press& press) {
    return press.serverTime == event.serverTime && press.keyCode == event.keyCode;
  });
}
