/*
 * Runs tasks on one serial queue and counts their queued units against a capacity; tryAsync
 * refuses work when hasRoom() is false.
 */
#include "core/BoundedWorkQueue.h"

BoundedWorkQueue::BoundedWorkQueue(std::string name, int64_t capacity)
    : capacity_(capacity), queue_(std::move(name)) {}

bool BoundedWorkQueue::tryAsync(int64_t units, std::function<void()> task) {
  if (!hasRoom()) return false;
  pending_ += units;
  queue_.async([this, units, task = std::move(task)] {
    task();
    pending_ -= units;
  });
  return true;
}

void BoundedWorkQueue::drain() {
  // An empty sync task returns once every earlier task has run.
  queue_.sync([] {});
}
