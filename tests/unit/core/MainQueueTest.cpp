#include "core/MainQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// Spins the main event loop until the condition holds or a second passes.
bool processEventsUntil(const std::function<bool()>& condition) {
  QElapsedTimer clock;
  clock.start();
  while (!condition() && clock.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return condition();
}

}  // namespace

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
  EXPECT_TRUE(processEventsUntil([&] { return ran; }));
  EXPECT_TRUE(ranOnMain);
}

TEST(MainQueue, followUpsOfAGoneOwnerDoNothing) {
  bool ran = false;
  auto owner = std::make_unique<QObject>();
  MainQueue::post(owner.get(), [&] { ran = true; });
  MainQueue::postAfter(0.01, owner.get(), [&] { ran = true; });
  owner.reset();
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_FALSE(ran);
}

TEST(MainQueue, postAfterWaitsForTheDelay) {
  QObject owner;
  QElapsedTimer clock;
  clock.start();
  qint64 firedAfter = -1;
  std::thread worker([&] { MainQueue::postAfter(0.05, &owner, [&] { firedAfter = clock.elapsed(); }); });
  worker.join();
  EXPECT_TRUE(processEventsUntil([&] { return firedAfter >= 0; }));
  EXPECT_GE(firedAfter, 45);
}
