/*
 * Posts callables to the event loop of the thread that owns a context object, with the application
 * object as the default context. postAfter posts first and starts the timer inside the posted
 * call.
 */
#include "core/MainQueue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <cmath>

namespace MainQueue {

void post(std::function<void()> fn) { post(QCoreApplication::instance(), std::move(fn)); }

void post(QObject* context, std::function<void()> fn) {
  // A null context, including the case with no application yet, drops fn without running it.
  if (!context) return;
  QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
}

void postAfter(double seconds, QObject* context, std::function<void()> fn) {
  if (!context) return;
  // Rounded to whole milliseconds and clamped at zero: 0.0004 s gives 0, -2 s gives 0, and 1.5 s
  // gives 1500.
  const int ms = std::max(0, static_cast<int>(std::lround(seconds * 1000.0)));
  // The timer must be created on the main thread, which has the event loop.
  QPointer<QObject> weak(context);
  post(context, [weak, ms, fn = std::move(fn)]() mutable {
    // The context may be gone by the time this runs. The timer is also tied to the context, so fn
    // is dropped if the context dies during the delay.
    if (!weak) return;
    QTimer::singleShot(ms, weak.data(), std::move(fn));
  });
}

bool isCurrentThreadMain() {
  auto* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

}  // namespace MainQueue
