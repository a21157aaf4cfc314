/*
 * Compares each look's set of thread keys with the starting set and with the previous look's. A
 * missing starting thread latches the restart, and a change in the set resets the quiet time.
 */
#include "StillRestartWatch.h"

#include <algorithm>

namespace {

std::set<ThreadSnapshot::Key> threadsIn(const ThreadSnapshot& snapshot) {
  std::set<ThreadSnapshot::Key> keys;
  for (const auto& [key, thread] : snapshot.threads) keys.insert(key);
  return keys;
}

}  // namespace

StillRestartWatch::StillRestartWatch(const ThreadSnapshot& atStart, double quietSeconds)
    : atStart_(threadsIn(atStart)), quietSeconds_(quietSeconds), last_(atStart_) {}

bool StillRestartWatch::settledAt(const ThreadSnapshot& now, double seconds) {
  std::set<ThreadSnapshot::Key> threads = threadsIn(now);
  // What changed between two looks changed at the later one at the latest.
  if (threads != last_) lastChange_ = seconds;
  last_ = std::move(threads);
  // std::includes needs sorted ranges, which std::set gives; a key such as {5, 9} in place of {5,
  // 1} counts as an ended thread.
  restarted_ = restarted_ || !std::includes(last_.begin(), last_.end(), atStart_.begin(), atStart_.end());
  return restarted_ && seconds - lastChange_ >= quietSeconds_;
}
