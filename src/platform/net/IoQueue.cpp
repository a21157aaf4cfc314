/*
 * Runs one thread per queue that blocks in epoll_wait on the watched descriptors and an eventfd.
 * After each wake-up it runs the ready descriptor handlers, then the timers that are due, then the
 * posted tasks. Other threads add tasks or timers under mutex_ and write to the eventfd so that
 * the wait returns at once. msUntilNextTimer turns the earliest timer into the epoll timeout. Each
 * registration carries a token rather than the descriptor, so an event whose token is gone at
 * dispatch is skipped. stop() sets stopping_, wakes the loop, joins it unless called from it, and
 * drops whatever is left.
 */
#include "platform/net/IoQueue.h"

#include <pthread.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <future>
#include <stdexcept>

// This only marks the shared state; runDueTimers checks the flag before it runs the task.
void DelayedTask::cancel() {
  if (state_) state_->cancelled = true;
}

// A default-constructed handle has no state, so it is never pending.
bool DelayedTask::isPending() const { return state_ && !state_->cancelled && !state_->ran; }

IoQueue::IoQueue(std::string name) : name_(std::move(name)) {
  epoll_ = epoll_create1(EPOLL_CLOEXEC);
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (epoll_ < 0 || wakeFd_ < 0) throw std::runtime_error("IoQueue: no epoll or eventfd descriptor left");
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.u64 = 0;  // token 0 is the wake-up descriptor
  epoll_ctl(epoll_, EPOLL_CTL_ADD, wakeFd_, &event);
  // The thread starts last, after both descriptors exist, because run() uses them at once.
  thread_ = std::thread([this] { run(); });
}

IoQueue::~IoQueue() {
  stop();
  close(wakeFd_);
  close(epoll_);
}

void IoQueue::stop() {
  {
    std::lock_guard lock(mutex_);
    // A call made after the join returns early. A call from the queue's own thread leaves the
    // thread joinable, so a later call from outside, such as the destructor's, still joins it.
    if (stopping_ && !thread_.joinable()) return;
    stopping_ = true;
  }
  wake();
  if (thread_.joinable() && !isCurrent()) thread_.join();
  std::lock_guard lock(mutex_);
  tasks_.clear();
  timers_.clear();
}

bool IoQueue::isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

void IoQueue::wake() {
  const uint64_t one = 1;
  // Adds one to the eventfd counter. A counter that is already nonzero keeps the descriptor
  // readable, so the result can be ignored.
  [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
}

void IoQueue::async(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    // Tasks posted after stop() are dropped without running.
    if (stopping_) return;
    tasks_.push_back(std::move(task));
  }
  wake();
}

void IoQueue::sync(const std::function<void()>& task) {
  if (isCurrent()) {
    task();
    return;
  }
  auto done = std::make_shared<std::promise<void>>();
  auto finished = done->get_future();
  {
    std::lock_guard lock(mutex_);
    // On a stopped queue sync returns without running the task.
    if (stopping_) return;
    // The task is captured by reference; this stays valid because the caller blocks on the future
    // until the task has run.
    tasks_.push_back([&task, done] {
      task();
      done->set_value();
    });
  }
  wake();
  finished.wait();
}

DelayedTask IoQueue::after(std::chrono::milliseconds delay, std::function<void()> task) {
  DelayedTask handle;
  handle.state_ = std::make_shared<DelayedTask::State>();
  {
    std::lock_guard lock(mutex_);
    if (stopping_) {
      handle.state_->cancelled = true;
      return handle;
    }
    // The multimap keeps timers ordered by due time, and timers with equal times keep their
    // insertion order.
    timers_.emplace(Clock::now() + delay, Timer{handle.state_, std::move(task)});
  }
  wake();
  return handle;
}

void IoQueue::watch(int fd, uint32_t events, FdHandler handler) {
  // Tokens start at 1, so they never collide with the wake descriptor's token 0.
  const uint64_t token = nextToken_++;
  auto shared = std::make_shared<FdHandler>(std::move(handler));
  epoll_event event{};
  event.events = events;
  event.data.u64 = token;
  epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
  watches_[fd] = Watch{token, shared};
  handlersByToken_[token] = std::move(shared);
}

void IoQueue::rewatch(int fd, uint32_t events) {
  const auto found = watches_.find(fd);
  if (found == watches_.end()) return;
  epoll_event event{};
  event.events = events;
  event.data.u64 = found->second.token;
  epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &event);
}

void IoQueue::unwatch(int fd) {
  const auto found = watches_.find(fd);
  if (found == watches_.end()) return;
  // Erasing the token means that an event for this descriptor, already returned in the current
  // epoll round, finds no handler and is skipped.
  epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
  handlersByToken_.erase(found->second.token);
  watches_.erase(found);
}

int IoQueue::msUntilNextTimer() {
  std::lock_guard lock(mutex_);
  // While tasks are waiting the epoll wait must not block; -1 waits with no timeout. ceil turns
  // 0.3 ms left into 1 ms, so the loop does not spin on a timer that is not yet due.
  if (!tasks_.empty()) return 0;
  if (timers_.empty()) return -1;
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(timers_.begin()->first - Clock::now());
  return static_cast<int>(std::max<int64_t>(0, wait.count()));
}

void IoQueue::runDueTimers() {
  for (;;) {
    Timer timer;
    {
      std::lock_guard lock(mutex_);
      // The lock is released before each task runs, so a timer task may add timers; one that is
      // already due runs in this same call.
      if (stopping_ || timers_.empty() || timers_.begin()->first > Clock::now()) return;
      timer = std::move(timers_.begin()->second);
      timers_.erase(timers_.begin());
    }
    if (timer.state->cancelled) continue;
    timer.state->ran = true;
    timer.task();
  }
}

void IoQueue::runPostedTasks() {
  // Only what was posted before this round: a task that posts another does
  // not keep the descriptors and timers waiting.
  std::deque<std::function<void()>> round;
  {
    std::lock_guard lock(mutex_);
    round.swap(tasks_);
  }
  for (auto& task : round) {
    {
      std::lock_guard lock(mutex_);
      // A task that stops the queue ends the round, and the round's remaining tasks are dropped
      // with it.
      if (stopping_) return;
    }
    task();
  }
}

void IoQueue::run() {
  // Thread names are limited to 15 characters; keep the distinctive tail.
  const std::string shortName = name_.size() > 15 ? name_.substr(name_.size() - 15) : name_;
  // For example, a 20-character name keeps its last 15 characters.
  pthread_setname_np(pthread_self(), shortName.c_str());
  // A write to a socket the peer has closed fails with EPIPE here instead of
  // ending the process; TLS writes go through the library, which cannot pass
  // MSG_NOSIGNAL.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

  std::array<epoll_event, 32> ready{};
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    const int count = epoll_wait(epoll_, ready.data(), static_cast<int>(ready.size()), msUntilNextTimer());
    // EINTR simply starts another round; any other error ends the loop.
    if (count < 0 && errno != EINTR) return;
    for (int i = 0; i < count; ++i) {
      const uint64_t token = ready[i].data.u64;
      if (token == 0) {
        uint64_t drained;
        // The read resets the counter to zero, so the descriptor stops signalling until the next
        // wake().
        [[maybe_unused]] const ssize_t got = read(wakeFd_, &drained, sizeof drained);
        continue;
      }
      // Looked up at dispatch: an earlier handler of this round may have
      // unwatched this descriptor.
      const auto found = handlersByToken_.find(token);
      if (found == handlersByToken_.end()) continue;
      // The copy keeps the handler alive while it runs, even if it unwatches its own descriptor.
      const std::shared_ptr<FdHandler> handler = found->second;
      (*handler)(ready[i].events);
    }
    // Timers and then posted tasks run after every round, including a round that returned no
    // events.
    runDueTimers();
    runPostedTasks();
  }
}
