#pragma once

#include <cstdint>

// Ticks at fixed steps of the monotonic clock, each deadline an absolute
// time, so that frame times do not drift however long the work between
// ticks takes. A timerfd rather than a sleep, so that interrupt() can wake
// the waiting thread at once through an eventfd.
class FrameTicker {
 public:
  explicit FrameTicker(double intervalSeconds);
  ~FrameTicker();

  FrameTicker(const FrameTicker&) = delete;
  FrameTicker& operator=(const FrameTicker&) = delete;

  // False when the system gave no timer (out of file descriptors).
  bool isValid() const { return timer_ >= 0 && wakeup_ >= 0; }

  // Waits for the next tick: the number of ticks that have passed since the
  // last wait (more than one when the caller fell behind), 0 once
  // interrupted. The first tick comes at once.
  uint64_t wait();
  // Ends the current and every later wait. Safe from any thread.
  void interrupt();

 private:
  int timer_ = -1;
  int wakeup_ = -1;
};
