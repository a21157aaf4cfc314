#pragma once

#include <QObject>

#include <functional>

// The main thread's event loop as a queue: model, views and every published
// value live there, so work from other threads reaches them only by posting.
namespace MainQueue {

// Runs fn on the main thread after the caller's current work. With a context,
// nothing runs once that object is gone (the follow-up holds it weakly).
void post(std::function<void()> fn);
void post(QObject* context, std::function<void()> fn);

// Runs fn on the main thread after the given delay. Callable from any thread.
void postAfter(double seconds, QObject* context, std::function<void()> fn);

bool isCurrentThreadMain();

}  // namespace MainQueue
