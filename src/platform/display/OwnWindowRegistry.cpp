#include "platform/display/OwnWindowRegistry.h"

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
  return windows_;
}
