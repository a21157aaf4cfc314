#pragma once

#include <map>
#include <string>

inline constexpr const char* mainThreadName = "main";

// CPU seconds (user and system) that this process's threads have used so
// far, summed by thread name, the main thread as `mainThreadName`. Threads
// that ended before the call are not in it: take both snapshots of a window
// while the threads of interest run.
std::map<std::string, double> threadCpuSeconds();
