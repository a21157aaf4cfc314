#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <utility>

inline constexpr const char* mainThreadName = "main";

// Threads are named after their queues, cut to the last 15 characters.
inline std::string threadNameOf(const std::string& queue) {
  return queue.size() > 15 ? queue.substr(queue.size() - 15) : queue;
}

// What a thread has used so far: CPU seconds (user and system) and the
// times it went to sleep and was woken again (voluntary context switches),
// which is what every hop from one queue to another costs.
struct ThreadUse {
  double seconds = 0;
  long wakeups = 0;
};

// One look at this process: each live thread's use so far, and the whole
// process's, which keeps what its ended threads used, just before and just
// after the threads were read. In whole nanoseconds, as the kernel counts
// them, so that what is left over is exact.
struct ThreadSnapshot {
  struct Count {
    long long nanoseconds = 0;
    long wakeups = 0;
  };
  struct Thread {
    std::string name;  // the main thread as `mainThreadName`
    Count count;
  };
  // A thread's id and its start time: an id is given again once its thread
  // has ended.
  using Key = std::pair<long, long long>;
  Count processBefore;
  std::map<Key, Thread> threads;
  Count processAfter;
};
ThreadSnapshot snapshotOfThisProcess();
// The same of another process of ours, as far as it can be read from
// outside: the CPU its ended threads used, but not their wakeups, so that a
// window's `ended.wakeups` means nothing there.
ThreadSnapshot snapshotOfProcess(pid_t pid);

// What the process used between two snapshots: each thread alive at the
// end, summed by name (from nothing when it began in between); and the
// rest, what the threads that ended in between used, which only the
// process's count still holds, with the names of those the window began
// with. Every count only grows, so the process's from before the first
// reading of the threads to after the second covers everything they did,
// and the rest is never below nothing; it also holds what the threads used
// while they were read, at most what the process used in the two readings.
struct WindowUse {
  std::map<std::string, ThreadUse> threads;
  ThreadUse ended;
  std::map<std::string, int> endedNames;
  double readingSeconds = 0;
};
WindowUse useBetween(const ThreadSnapshot& start, const ThreadSnapshot& end);
