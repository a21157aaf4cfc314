/*
 * A table of cases for StillRestartWatch with a quiet time of 1 s; each look gives its time, its
 * threads and whether settledAt must report settled.
 */
#include "StillRestartWatch.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using Keys = std::set<ThreadSnapshot::Key>;

ThreadSnapshot snapshotOf(const Keys& threads) {
  ThreadSnapshot snapshot;
  // Only the keys matter to the watch; every thread gets the same name and an empty count.
  for (const auto& key : threads) snapshot.threads[key] = {"worker", {}};
  return snapshot;
}

struct Look {
  double seconds;
  Keys threads;
  bool settled;
};

struct Case {
  const char* what;
  Keys atStart;
  std::vector<Look> looks;
};

// The main thread is {1, 1}; the first stream's workers {5, 1} and {6, 1}.
TEST(StillRestartWatch, SettlesOnceTheFirstStreamsThreadsEndedAndTheThreadsStayedTheSame) {
  const Keys first{{1, 1}, {5, 1}, {6, 1}};
  // In the third case the last change is at 3.35, so 4.25 has had only 0.9 s of quiet and 4.5 has
  // had 1.15 s. In the fourth, the first look already lacks {5, 1}, so the quiet counts from 2.5
  // and 3.5 is exactly 1.0 s, which the >= accepts.
  const Case cases[] = {
      {"no thread ends: the restart has not come, however long the threads stay",
       first,
       {{2.5, first, false}, {9.0, first, false}}},
      {"a thread begins and none ends: no restart",
       first,
       {{2.5, {{1, 1}, {5, 1}, {6, 1}, {7, 1}}, false}, {9.0, {{1, 1}, {5, 1}, {6, 1}, {7, 1}}, false}}},
      {"the first stream closes, one opened for the still picture alone comes and goes, the fresh one stays",
       first,
       {{2.5, first, false},
        {3.0, {{1, 1}}, false},
        {3.1, {{1, 1}, {8, 1}, {9, 1}}, false},
        {3.3, {{1, 1}}, false},
        {3.35, {{1, 1}, {10, 1}, {11, 1}}, false},
        {4.25, {{1, 1}, {10, 1}, {11, 1}}, false},
        {4.5, {{1, 1}, {10, 1}, {11, 1}}, true}}},
      {"the restart was over before the first look: the quiet counts from it",
       first,
       {{2.5, {{1, 1}, {10, 1}, {11, 1}}, false}, {3.4, {{1, 1}, {10, 1}, {11, 1}}, false},
        {3.5, {{1, 1}, {10, 1}, {11, 1}}, true}}},
      {"a worker's id given again to a fresh stream's",
       first,
       {{3.0, {{1, 1}, {5, 9}, {6, 9}}, false}, {4.0, {{1, 1}, {5, 9}, {6, 9}}, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StillRestartWatch watch(snapshotOf(c.atStart), 1.0);
    for (const Look& look : c.looks) {
      // In the fifth case {5, 9} differs from {5, 1} by its second element, so the restart counts
      // from 3.0 and 4.0 settles.
      EXPECT_EQ(watch.settledAt(snapshotOf(look.threads), look.seconds), look.settled) << look.seconds << " s";
    }
  }
}

}  // namespace
