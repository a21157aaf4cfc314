#pragma once

#include <map>
#include <string>

inline constexpr const char* mainThreadName = "main";

// What a thread has used so far: CPU seconds (user and system) and the
// times it went to sleep and was woken again (voluntary context switches),
// which is what every hop from one queue to another costs.
struct ThreadUse {
  double seconds = 0;
  long wakeups = 0;
};

// This process's threads so far, summed by thread name, the main thread as
// `mainThreadName`. Threads that ended before the call are not in it: take
// both snapshots of a window while the threads of interest run.
std::map<std::string, ThreadUse> threadUse();
