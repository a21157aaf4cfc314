#pragma once

#include "core/SerialQueue.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

// A serial queue that takes work only while less than `capacity` units of it
// wait or run, so that a producer who must never block can tell when to drop
// instead. The units are whatever the producer counts: frames, samples.
class BoundedWorkQueue {
 public:
  BoundedWorkQueue(std::string name, int64_t capacity);

  bool hasRoom() const { return pending_.load() < capacity_.load(); }
  // The units waiting or running.
  int64_t pending() const { return pending_.load(); }
  // Work already queued stays; new work waits for room under the new capacity.
  void setCapacity(int64_t capacity) { capacity_ = capacity; }
  // Queues `task`, worth `units`; false, and nothing queued, when full.
  bool tryAsync(int64_t units, std::function<void()> task);
  // Queues work that is not counted, such as the final flush.
  void async(std::function<void()> task) { queue_.async(std::move(task)); }
  // Runs `task` on the queue after everything queued so far, and waits.
  void sync(const std::function<void()>& task) { queue_.sync(task); }
  // Waits until everything queued so far has run.
  void drain();

 private:
  std::atomic<int64_t> capacity_;
  std::atomic<int64_t> pending_{0};
  SerialQueue queue_;  // last: its thread stops before the counter goes
};
