/*
 * A process-wide set of window IDs guarded by one mutex, and the capture filter's list of windows
 * to leave out, built from that set.
 */
#include "platform/display/OwnWindowRegistry.h"

#include "platform/display/ScreenCapture.h"

OwnWindowRegistry& OwnWindowRegistry::shared() {
  static OwnWindowRegistry registry;
  return registry;
}

void OwnWindowRegistry::add(uint32_t windowID) {
  std::lock_guard lock(mutex_);
  windows_.insert(windowID);
}

void OwnWindowRegistry::remove(uint32_t windowID) {
  std::lock_guard lock(mutex_);
  windows_.erase(windowID);
}

bool OwnWindowRegistry::contains(uint32_t windowID) const {
  std::lock_guard lock(mutex_);
  return windows_.count(windowID) != 0;
}

std::set<uint32_t> OwnWindowRegistry::windows() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so callers can iterate without holding the lock.
  return windows_;
}

std::set<uint32_t> CaptureFilter::leftOutWindows() const {
  std::set<uint32_t> leftOut = excludedWindows;
  // Own windows are added unless they are explicitly kept, and explicitly excluded windows are
  // left out either way.
  if (excludesOwnWindows) {
    for (const uint32_t window : OwnWindowRegistry::shared().windows()) {
      if (!keptOwnWindows.count(window)) leftOut.insert(window);
    }
  }
  return leftOut;
}
