/*
 * Checks the main-thread queue. Work posted from any thread runs later on the main thread. Work
 * tied to an owner object is dropped if the owner is destroyed first. Delayed work waits the given
 * number of seconds.
 */
#include "EventLoopWait.h"
#include "core/MainQueue.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace std::chrono_literals;

TEST(MainQueue, postFromAnotherThreadRunsOnTheMainThread) {
  bool ranOnMain = false;
  bool ran = false;
  std::thread worker([&] {
    EXPECT_FALSE(MainQueue::isCurrentThreadMain());
    MainQueue::post([&] {
      ranOnMain = MainQueue::isCurrentThreadMain();
      ran = true;
    });
  });
  worker.join();
  EXPECT_FALSE(ran);  // not before the main loop gets to it
  EXPECT_TRUE(spinUntil([&] { return ran; }, 1s));
  EXPECT_TRUE(ranOnMain);
}

TEST(MainQueue, followUpsOfAGoneOwnerDoNothing) {
  bool ran = false;
  auto owner = std::make_unique<QObject>();
  MainQueue::post(owner.get(), [&] { ran = true; });
  MainQueue::postAfter(0.01, owner.get(), [&] { ran = true; });
  owner.reset();
  spinFor(100ms);
  EXPECT_FALSE(ran);
}

TEST(MainQueue, postAfterWaitsForTheDelay) {
  QObject owner;
  QElapsedTimer clock;
  clock.start();
  qint64 firedAfter = -1;
  std::thread worker([&] { MainQueue::postAfter(0.05, &owner, [&] { firedAfter = clock.elapsed(); }); });
  worker.join();
  EXPECT_TRUE(spinUntil([&] { return firedAfter >= 0; }, 1s));
  // 0.05 seconds is 50 ms, and the check allows 5 ms of timer slack.
  EXPECT_GE(firedAfter, 45);
}
