#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

// A delayed task that has not run yet can be cancelled from any thread; once
// cancelled, or once run, it never runs (again).
class DelayedTask {
 public:
  DelayedTask() = default;
  void cancel();
  // Still waiting to run.
  bool isPending() const;

 private:
  friend class IoQueue;
  struct State {
    std::atomic<bool> cancelled{false};
    std::atomic<bool> ran{false};
  };
  std::shared_ptr<State> state_;
};

// A serial queue that also waits on sockets: one named thread runs, one after
// another, the tasks posted to it, the delayed tasks that fall due and the
// handlers of the file descriptors it watches. Network connections deliver
// all their events here, so their owner sees them in one order on one thread.
class IoQueue {
 public:
  explicit IoQueue(std::string name);
  // Stops the thread; tasks that have not run yet are dropped. Never from the
  // queue's own thread.
  ~IoQueue();

  IoQueue(const IoQueue&) = delete;
  IoQueue& operator=(const IoQueue&) = delete;

  const std::string& name() const { return name_; }
  bool isCurrent() const;

  // From any thread; nothing runs once the queue is stopped.
  void async(std::function<void()> task);
  // Runs the task on the queue and waits for it; inline when called from the
  // queue itself, so a task can never wait for itself.
  void sync(const std::function<void()>& task);
  // Runs `task` on the queue after `delay`. From any thread.
  DelayedTask after(std::chrono::milliseconds delay, std::function<void()> task);

  // Stops the thread and drops what has not run; idempotent. Owners whose
  // tasks use their members call it first in their destructor. From the
  // queue itself it only ends the loop after the running task.
  void stop();

  // File descriptors, on the queue only. The handler receives the epoll
  // events that are ready; it may unwatch its own or any other descriptor.
  using FdHandler = std::function<void(uint32_t events)>;
  void watch(int fd, uint32_t events, FdHandler handler);
  void rewatch(int fd, uint32_t events);
  void unwatch(int fd);

 private:
  struct Timer {
    std::shared_ptr<DelayedTask::State> state;
    std::function<void()> task;
  };
  struct Watch {
    uint64_t token;
    std::shared_ptr<FdHandler> handler;
  };
  using Clock = std::chrono::steady_clock;

  void run();
  void wake();
  int msUntilNextTimer();
  void runDueTimers();
  void runPostedTasks();

  const std::string name_;
  int epoll_ = -1;
  int wakeFd_ = -1;

  std::mutex mutex_;  // guards tasks_, timers_ and stopping_
  std::deque<std::function<void()>> tasks_;
  std::multimap<Clock::time_point, Timer> timers_;
  bool stopping_ = false;

  // Touched on the queue only.
  std::unordered_map<int, Watch> watches_;
  std::unordered_map<uint64_t, std::shared_ptr<FdHandler>> handlersByToken_;
  uint64_t nextToken_ = 1;

  std::thread thread_;
};
