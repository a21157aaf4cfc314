#pragma once

#include <cstdint>
#include <mutex>
#include <set>

// Every window this program creates is registered here, so the capture can
// tell ours from the others even where a window does not carry our process
// id. Safe from any thread.
class OwnWindowRegistry {
 public:
  static OwnWindowRegistry& shared();

  void add(uint32_t windowID);
  void remove(uint32_t windowID);
  bool contains(uint32_t windowID) const;
  std::set<uint32_t> windows() const;

 private:
  mutable std::mutex mutex_;
  std::set<uint32_t> windows_;
};
