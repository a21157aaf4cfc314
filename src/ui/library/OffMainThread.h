#pragma once

#include "core/MainQueue.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <utility>

// Runs `work` on the thread pool and hands its result to `done` on the main
// thread, not once `context` is gone: the library's file reads and writes,
// which may be large, never hold up the window.
template <typename Result>
void offMainThread(QObject* context, std::function<Result()> work, std::function<void(Result)> done) {
  // The guard is made here, on the main thread, where `context` lives.
  QThreadPool::globalInstance()->start([guard = QPointer<QObject>(context), work = std::move(work),
                                        done = std::move(done)] {
    MainQueue::post([guard, result = work(), done]() mutable {
      if (guard) done(std::move(result));
    });
  });
}
