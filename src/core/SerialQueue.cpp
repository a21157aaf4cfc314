/*
 * Runs posted closures in order on one dedicated thread: async appends under the mutex and wakes
 * the worker, sync blocks on a promise the posted task fulfils, and the destructor sets stopping_
 * and joins.
 */
#include "core/SerialQueue.h"

#include <pthread.h>

SerialQueue::SerialQueue(std::string name) : name_(std::move(name)) {
  thread_ = std::thread([this] { run(); });
}

SerialQueue::~SerialQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

bool SerialQueue::isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

void SerialQueue::async(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void SerialQueue::sync(const std::function<void()>& task) {
  if (isCurrent()) {
    task();
    return;
  }
  std::promise<void> done;
  auto finished = done.get_future();
  // Capturing by reference works because this frame blocks on finished.wait() below until
  // set_value has run.
  async([&] {
    task();
    done.set_value();
  });
  finished.wait();
}

void SerialQueue::run() {
  // Thread names are limited to 15 characters; keep the distinctive tail.
  const std::string shortName = name_.size() > 15 ? name_.substr(name_.size() - 15) : name_;
  pthread_setname_np(pthread_self(), shortName.c_str());
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      // Returns only once stopping_ is set and the deque is drained, which is how the destructor
      // lets queued tasks finish first.
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
  }
}
