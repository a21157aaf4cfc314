/*
 * Arms a periodic timerfd at absolute monotonic times beside an eventfd for waking. wait() polls
 * both, and interrupt() writes the eventfd, which is never read, so it stays readable and ends
 * every later wait too.
 */
#include "platform/display/x11/capture/FrameTicker.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int64_t nanosecondsPerSecond = 1'000'000'000;

timespec timespecOf(int64_t nanoseconds) {
  return {static_cast<time_t>(nanoseconds / nanosecondsPerSecond),
          static_cast<long>(nanoseconds % nanosecondsPerSecond)};
}

}  // namespace

FrameTicker::FrameTicker(double intervalSeconds)
    : timer_(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC)), wakeup_(eventfd(0, EFD_CLOEXEC)) {
  // Rounded to whole nanoseconds and at least one: 1/30 s gives 33,333,333 ns.
  const int64_t interval = std::max<int64_t>(1, std::llround(intervalSeconds * nanosecondsPerSecond));
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The kernel keeps the period from this absolute start.
  const int64_t start = static_cast<int64_t>(now.tv_sec) * nanosecondsPerSecond + now.tv_nsec + 1;
  const itimerspec schedule{timespecOf(interval), timespecOf(start)};
  timerfd_settime(timer_, TFD_TIMER_ABSTIME, &schedule, nullptr);
}

FrameTicker::~FrameTicker() {
  if (timer_ >= 0) close(timer_);
  if (wakeup_ >= 0) close(wakeup_);
}

uint64_t FrameTicker::wait() {
  for (;;) {
    pollfd descriptors[] = {{timer_, POLLIN, 0}, {wakeup_, POLLIN, 0}};
    if (poll(descriptors, 2, -1) < 0) {
      // A signal restarts the poll; any other failure ends the wait as an interrupt does.
      if (errno == EINTR) continue;
      return 0;
    }
    if (descriptors[1].revents != 0) return 0;
    uint64_t expirations = 0;
    // The read gives the periods expired since the last read. A failed read just polls again.
    if (descriptors[0].revents != 0 && read(timer_, &expirations, sizeof expirations) == sizeof expirations) {
      return expirations;
    }
  }
}

void FrameTicker::interrupt() {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wakeup_, &one, sizeof one);
}
