/*
 * Tests how useBetween splits a window's CPU between the threads alive at its end and those that
 * ended in it. The first test uses real threads of this process that burn their own CPU time. The
 * second uses hand-made snapshots whose expected shares are worked out from their nanosecond
 * counts.
 */
#include "RecordingBenchThreads.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <time.h>

#include <future>
#include <thread>

namespace {

using Count = ThreadSnapshot::Count;

// Nanoseconds in a millisecond, the unit snapshots count in.
constexpr long long ms = 1'000'000;

// This thread's own CPU clock, so burn spins until the calling thread itself has used the time,
// however long the wait.
double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void burn(double seconds) {
  const double until = threadCpuSeconds() + seconds;
  while (threadCpuSeconds() < until) {
  }
}

// As when a still stretch closes the encoder: its worker threads, named
// after a queue that goes on, end in the window, having used CPU before it.
TEST(RecordingBenchThreads, AThreadThatEndsInTheWindowKeepsItsShareAmongTheEnded) {
  // The start snapshot waits until both threads are named and the ending one has used its first
  // 0.05 s. windowEnded keeps the staying thread alive through the end snapshot.
  std::promise<void> namesGiven;
  std::promise<void> windowEnded;
  std::thread staying([&namesGiven, ended = windowEnded.get_future()] {
    pthread_setname_np(pthread_self(), "bench.worker");
    namesGiven.set_value();
    ended.wait();
  });
  std::promise<void> burntBefore;
  std::promise<void> windowStarted;
  std::thread ending([&burntBefore, started = windowStarted.get_future()] {
    pthread_setname_np(pthread_self(), "bench.worker");
    burn(0.05);
    burntBefore.set_value();
    started.wait();
    burn(0.05);
  });
  namesGiven.get_future().wait();
  burntBefore.get_future().wait();
  const ThreadSnapshot start = snapshotOfThisProcess();
  windowStarted.set_value();
  // Joined before the end snapshot, so the ending thread is gone from it and its second 0.05 s can
  // only count among the ended.
  ending.join();
  const WindowUse used = useBetween(start, snapshotOfThisProcess());
  windowEnded.set_value();
  staying.join();

  // The one that goes on only waited: it is neither given nor docked what
  // the ended one of its name used, before the window or in it.
  ASSERT_EQ(used.threads.count("bench.worker"), 1u);
  // Its key differs from the ended thread's, so none of that thread's use reaches it though both
  // share a name.
  EXPECT_NEAR(used.threads.at("bench.worker").seconds, 0, 0.01);
  EXPECT_EQ(used.endedNames, (std::map<std::string, int>{{"bench.worker", 1}}));
  EXPECT_GE(used.ended.seconds, 0.05);
}

struct Case {
  const char* what;
  ThreadSnapshot start;
  ThreadSnapshot end;
  std::map<std::string, double> threads;  // seconds by name
  double endedSeconds;
  std::map<std::string, int> endedNames;
  double readingSeconds;
};

// Wakeups are zero; only seconds are checked.
ThreadSnapshot::Thread thread(const char* name, long long nanoseconds) { return {name, {nanoseconds, 0}}; }

TEST(RecordingBenchThreads, SharesBetweenTwoSnapshots) {
  // The first case gives the writer 900 - 400 = 500 ms, ended 1602 - 1000 - 500 = 102 ms and
  // readings of 1 + 1 ms. In the third, id 8 with start time 6 is a new thread, so encode counts
  // 200 ms from nothing and ended gets 300 - 200 = 100 ms.
  const Case cases[] = {
      {"a thread that runs throughout, the readings taking 1 ms each",
       {{1000 * ms, 0}, {{{7, 1}, thread("writer", 400 * ms)}}, {1001 * ms, 0}},
       {{1601 * ms, 0}, {{{7, 1}, thread("writer", 900 * ms)}}, {1602 * ms, 0}},
       {{"writer", 0.5}},
       0.102,
       {},
       0.002},
      {"workers named after a queue that goes on end, fresh ones named after another begin",
       {{910 * ms, 0},
        {{{7, 1}, thread("encode", 200 * ms)}, {{8, 1}, thread("prepare", 10 * ms)}, {{10, 2}, thread("prepare", 700 * ms)}},
        {910 * ms, 0}},
       {{1410 * ms, 0},
        {{{7, 1}, thread("encode", 300 * ms)}, {{8, 1}, thread("prepare", 10 * ms)}, {{9, 5}, thread("encode", 50 * ms)}},
        {1410 * ms, 0}},
       {{"encode", 0.15}, {"prepare", 0}},
       0.35,
       {{"prepare", 1}},
       0},
      {"an id given again to a thread begun in the window",
       {{2000 * ms, 0}, {{{8, 1}, thread("prepare", 2000 * ms)}}, {2000 * ms, 0}},
       {{2300 * ms, 0}, {{{8, 6}, thread("encode", 200 * ms)}}, {2300 * ms, 0}},
       {{"encode", 0.2}},
       0.1,
       {{"prepare", 1}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowUse used = useBetween(c.start, c.end);
    std::map<std::string, double> seconds;
    for (const auto& [name, use] : used.threads) seconds[name] = use.seconds;
    // Sizes are checked first, since seconds[name] below would insert a missing name.
    ASSERT_EQ(seconds.size(), c.threads.size());
    for (const auto& [name, expected] : c.threads) EXPECT_NEAR(seconds[name], expected, 1e-9) << name;
    EXPECT_NEAR(used.ended.seconds, c.endedSeconds, 1e-9);
    EXPECT_EQ(used.endedNames, c.endedNames);
    EXPECT_NEAR(used.readingSeconds, c.readingSeconds, 1e-9);
  }
}

}  // namespace
