#include "EventLoopWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <thread>

bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  QElapsedTimer clock;
  clock.start();
  // The answer that ended the wait: a condition may not hold when asked once more.
  for (;;) {
    if (done()) return true;
    if (clock.elapsed() >= limit.count()) return false;
    QCoreApplication::processEvents();
    // Short naps rather than a busy loop: recordings and worker threads need the cores.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void spinFor(std::chrono::milliseconds duration) {
  spinUntil([] { return false; }, duration);
}
