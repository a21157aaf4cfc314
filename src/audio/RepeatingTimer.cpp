#include "audio/RepeatingTimer.h"

#include <algorithm>
#include <utility>

RepeatingTimer::RepeatingTimer(std::chrono::milliseconds firstDelay, std::chrono::milliseconds interval,
                               std::function<void()> tick)
    : RepeatingTimer(firstDelay, [tick = std::move(tick), interval] {
        tick();
        return interval;
      }) {}

RepeatingTimer::RepeatingTimer(std::chrono::milliseconds firstDelay, PacedTick tick) : tick_(std::move(tick)) {
  thread_ = std::thread([this, firstDelay] { run(firstDelay); });
}

RepeatingTimer::~RepeatingTimer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void RepeatingTimer::run(std::chrono::milliseconds firstDelay) {
  // Due times advance from the last due time, so a slow tick does not shift
  // the ones after it; a late one is not made up for with a burst.
  auto due = std::chrono::steady_clock::now() + firstDelay;
  std::unique_lock lock(mutex_);
  while (!wake_.wait_until(lock, due, [this] { return stopping_; })) {
    lock.unlock();
    const std::chrono::milliseconds next = tick_();
    lock.lock();
    due = std::max(due + next, std::chrono::steady_clock::now());
  }
}
