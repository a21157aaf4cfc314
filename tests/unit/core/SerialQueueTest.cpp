/*
 * Exercises SerialQueue in three ways. Tasks passed to async run one at a time, in the order they
 * were submitted, and the destructor drains them. sync blocks the caller, runs with isCurrent true
 * and runs a nested sync inline. syncWithin gives up and returns nothing once its deadline passes,
 * while the task itself keeps running.
 */
#include "core/SerialQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace std::chrono_literals;

TEST(SerialQueue, runsTasksOneAfterAnotherInOrder) {
  std::vector<int> order;
  std::atomic<int> running{0};
  bool overlapped = false;
  {
    SerialQueue queue("com.brivora.test");
    for (int i = 0; i < 200; ++i) {
      queue.async([&, i] {
        // running counts the tasks in progress, so a nonzero value on entry means two tasks
        // overlapped.
        if (running.fetch_add(1) != 0) overlapped = true;
        order.push_back(i);
        running.fetch_sub(1);
      });
    }
  }  // the destructor runs what was queued
  ASSERT_EQ(order.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(order[i], i);
  EXPECT_FALSE(overlapped);
}

TEST(SerialQueue, syncWaitsAndRunsInlineOnItsOwnQueue) {
  SerialQueue queue("com.brivora.test");
  bool onQueue = false;
  queue.sync([&] { onQueue = queue.isCurrent(); });
  EXPECT_TRUE(onQueue);
  EXPECT_FALSE(queue.isCurrent());

  bool innerRan = false;
  queue.sync([&] { queue.sync([&] { innerRan = true; }); });  // would deadlock if not inline
  EXPECT_TRUE(innerRan);
}

TEST(SerialQueue, syncWithinGivesUpAtTheDeadlineAndTheTaskStillFinishes) {
  SerialQueue queue("com.brivora.test");
  std::atomic<bool> finished{false};
  // A 20 ms deadline against a 200 ms sleep forces the timeout. finished is atomic because the
  // task writes it from the queue's thread while this thread reads it.
  const auto slow = queue.syncWithin<int>(20ms, [&] {
    std::this_thread::sleep_for(200ms);
    finished = true;
    return 1;
  });
  EXPECT_FALSE(slow);
  const auto quick = queue.syncWithin<int>(5s, [] { return 7; });
  EXPECT_EQ(quick, 7);
  EXPECT_TRUE(finished);  // the quick task ran after the slow one
}
