// The termination and interrupt signals arrive as events of the main loop
// instead of ending the process, each one of them.
#include "EventLoopWait.h"
#include "platform/system/posix/TerminationSignals.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(TerminationSignals, eachSignalIsReceivedOnTheMainLoopAndTheProcessLivesOn) {
  // Blocked before the object exists, so a raised signal stays pending instead of taking its
  // default action and ending the test process.
  TerminationSignals::blockInThisThread();
  TerminationSignals termination;
  std::vector<int> received;
  bool onMainThread = true;
  QObject::connect(&termination, &TerminationSignals::received, [&](int signalNumber) {
    onMainThread = onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    received.push_back(signalNumber);
  });

  // SIGTERM twice shows that a second delivery of the same signal is not lost.
  for (const int signalNumber : {SIGTERM, SIGTERM, SIGINT}) {
    const size_t before = received.size();
    ASSERT_EQ(raise(signalNumber), 0);
    // Checked straight after raise: the slot has not run yet.
    EXPECT_EQ(received.size(), before) << "delivered by the loop, not inside the signal";
    // Runs the event loop until the slot has run once more, for at most 5 seconds.
    ASSERT_TRUE(spinUntil([&] { return received.size() == before + 1; }, 5s)) << signalNumber;
  }
  EXPECT_EQ(received, (std::vector{SIGTERM, SIGTERM, SIGINT}));
  EXPECT_TRUE(onMainThread);
}

}  // namespace
