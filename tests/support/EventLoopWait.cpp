#include "EventLoopWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <thread>

bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < limit.count()) {
    QCoreApplication::processEvents();
    // Short naps rather than a busy loop: recordings and worker threads need the cores.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

void spinFor(std::chrono::milliseconds duration) {
  spinUntil([] { return false; }, duration);
}
