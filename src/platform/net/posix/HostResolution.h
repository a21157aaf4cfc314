#pragma once

#include <sys/socket.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class IoQueue;

// One address a host name resolved to, ready for connect().
struct ResolvedAddress {
  sockaddr_storage address{};
  socklen_t length = 0;
  int family = 0;
};

// Resolves a host name on a thread of its own, so that a resolver that never
// answers cannot hold up the queue; the answer is posted to the queue, or
// dropped once cancel() was called. The thread may outlive the request.
class HostResolution : public std::enable_shared_from_this<HostResolution> {
 public:
  using Done = std::function<void(std::vector<ResolvedAddress> addresses, int gaiError)>;

  // `done` runs on `queue` unless cancelled first.
  static std::shared_ptr<HostResolution> start(IoQueue& queue, const QString& host, uint16_t port, Done done);
  // After this returns, `done` will not run and the queue is no longer used.
  // On the queue.
  void cancel();

 private:
  void deliver(std::vector<ResolvedAddress> addresses, int gaiError);

  std::mutex lock_;  // guards queue_ against cancel() while the answer is posted
  IoQueue* queue_ = nullptr;
  Done done_;
};
