#pragma once

#include <chrono>
#include <optional>

// A window that has just been redirected has its whole picture only once its
// client has repainted the parts other windows hid (the server copies only
// what was on screen). That repaint shows as damage: the wait is over when
// damage has come since the redirection and then been quiet for a moment,
// or after a bound, for windows that had nothing hidden to repaint.
//
// The bound is short: every frame the wait holds back is missing from the
// start of a recording, and a covered part that has not repainted yet costs
// at most a moment of stale picture.
class RepaintWait {
 public:
  using Clock = std::chrono::steady_clock;

  void begin() { begun_ = Clock::now(); }
  bool isOver(Clock::time_point lastDamage) const {
    if (!begun_) return true;
    const Clock::time_point now = Clock::now();
    return now >= *begun_ + longest || (lastDamage > *begun_ && now >= lastDamage + quiet);
  }

 private:
  static constexpr std::chrono::milliseconds quiet{30};
  static constexpr std::chrono::milliseconds longest{100};

  std::optional<Clock::time_point> begun_;
};
