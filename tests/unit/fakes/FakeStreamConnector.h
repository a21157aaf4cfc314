#pragma once

#include "platform/net/IoQueue.h"
#include "platform/net/StreamConnection.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// One connection the code under test opened: what it was opened to, what was
// sent on it, and a way to play the transport's events into the owner's
// queue.
class FakeLink {
 public:
  FakeLink(IoQueue& queue, ConnectionTarget target, ConnectionEvents events)
      : queue_(queue), target_(std::move(target)), events_(std::move(events)) {}

  const ConnectionTarget& target() const { return target_; }
  bool closed() const { return closed_; }
  std::vector<QByteArray> sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
  }
  int64_t sentBytes() const {
    int64_t total = 0;
    for (const QByteArray& bytes : sent()) total += bytes.size();
    return total;
  }

  // Each runs the event on the owner's queue and returns once it has run, so
  // everything the owner posted before has run too.
  void ready() { run([this] { events_.ready(); }); }
  void receive(const QByteArray& bytes) { run([this, bytes] { events_.received(bytes); }); }
  void end() { run([this] { events_.ended(); }); }
  void fail(ConnectionFailure::Kind kind, const QString& reason) {
    run([this, kind, reason] { events_.failed({kind, reason}); });
  }
  void handToKernel(int64_t count) { run([this, count] { events_.handedToKernel(count); }); }
  // Waits until the owner's queue has run what was posted to it.
  void settle() { run([] {}); }

  // Called by the connection.
  void record(QByteArray bytes) {
    std::lock_guard lock(mutex_);
    sent_.push_back(std::move(bytes));
  }
  void markClosed() { closed_ = true; }

 private:
  void run(const std::function<void()>& event) { queue_.sync(event); }

  IoQueue& queue_;
  const ConnectionTarget target_;
  const ConnectionEvents events_;
  mutable std::mutex mutex_;
  std::vector<QByteArray> sent_;
  std::atomic<bool> closed_{false};
};

// A transport that never touches the network: every open() becomes a
// FakeLink the test drives by hand.
class FakeStreamConnector : public StreamConnector {
 public:
  std::unique_ptr<StreamConnection> open(IoQueue& queue, const ConnectionTarget& target,
                                         ConnectionEvents events) override {
    auto link = std::make_shared<FakeLink>(queue, target, std::move(events));
    {
      std::lock_guard lock(mutex_);
      links_.push_back(link);
    }
    return std::make_unique<Connection>(link);
  }

  size_t openCount() const {
    std::lock_guard lock(mutex_);
    return links_.size();
  }
  std::shared_ptr<FakeLink> link(size_t index) const {
    std::lock_guard lock(mutex_);
    return index < links_.size() ? links_[index] : nullptr;
  }
  std::shared_ptr<FakeLink> last() const {
    std::lock_guard lock(mutex_);
    return links_.empty() ? nullptr : links_.back();
  }

 private:
  class Connection : public StreamConnection {
   public:
    explicit Connection(std::shared_ptr<FakeLink> link) : link_(std::move(link)) {}
    ~Connection() override { link_->markClosed(); }
    void send(QByteArray bytes) override { link_->record(std::move(bytes)); }

   private:
    std::shared_ptr<FakeLink> link_;
  };

  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<FakeLink>> links_;
};
