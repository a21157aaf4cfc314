#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// A named serial queue: one thread that runs its tasks one after another in
// the order they were posted. Work hops between queues only by posting.
class SerialQueue {
 public:
  explicit SerialQueue(std::string name);
  // Runs the tasks already queued, then stops the thread.
  ~SerialQueue();

  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;

  const std::string& name() const { return name_; }
  bool isCurrent() const;

  void async(std::function<void()> task);

  // Runs the task on the queue and waits for it; runs it inline when called
  // from the queue itself, so a task can never wait for itself.
  void sync(const std::function<void()>& task);

  // Waits for the task at most `limit`. An empty result means the deadline
  // passed; the task still runs to its end on the queue afterwards.
  template <typename R>
  std::optional<R> syncWithin(std::chrono::milliseconds limit, std::function<R()> task) {
    if (isCurrent()) return task();
    auto promise = std::make_shared<std::promise<R>>();
    auto result = promise->get_future();
    async([promise, task = std::move(task)] { promise->set_value(task()); });
    if (result.wait_for(limit) != std::future_status::ready) return std::nullopt;
    return result.get();
  }

 private:
  void run();

  const std::string name_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::thread thread_;
};
