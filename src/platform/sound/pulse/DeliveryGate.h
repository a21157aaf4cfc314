#pragma once

#include <atomic>
#include <mutex>
#include <utility>

// Lets calls through to a stream's handler, whether posted to a queue or made
// where the stream runs, only while the gate is open. close() waits for a
// handler running on another thread, so none runs once it returns; a handler
// may close the gate it runs under.
class DeliveryGate {
 public:
  template <typename Handler>
  void pass(Handler&& handler) {
    std::lock_guard lock(mutex_);
    if (open_) std::forward<Handler>(handler)();
  }

  void close() {
    // Shut before taking the lock: a queue with a backlog retakes the lock
    // at once after each handler and could keep a closer waiting for long.
    open_ = false;
    std::lock_guard lock(mutex_);
  }

 private:
  std::recursive_mutex mutex_;
  std::atomic<bool> open_ = true;
};
