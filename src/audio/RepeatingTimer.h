#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Calls `tick` on a thread of its own, first after `firstDelay` and then
// every `interval`, or as long after each tick as it says, until destroyed.
// A tick should only post its work: the destructor waits for a running one.
class RepeatingTimer {
 public:
  // Gives the time from this tick to the next.
  using PacedTick = std::function<std::chrono::milliseconds()>;

  RepeatingTimer(std::chrono::milliseconds firstDelay, std::chrono::milliseconds interval, std::function<void()> tick);
  RepeatingTimer(std::chrono::milliseconds firstDelay, PacedTick tick);
  ~RepeatingTimer();

  RepeatingTimer(const RepeatingTimer&) = delete;
  RepeatingTimer& operator=(const RepeatingTimer&) = delete;

 private:
  void run(std::chrono::milliseconds firstDelay);

  const PacedTick tick_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};
