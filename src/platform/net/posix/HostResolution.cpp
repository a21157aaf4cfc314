/*
 * Runs getaddrinfo on a detached thread and copies out the addresses, then posts them to the queue
 * as a task. The request is shared by the thread, the posted task and the caller, so it outlives
 * whichever of them finishes first. queue_ also serves as the cancelled flag: cancel() clears it
 * under lock_, and both deliver() and the posted task check it.
 */
#include "platform/net/posix/HostResolution.h"

#include "platform/net/IoQueue.h"

#include <netdb.h>

#include <cstring>
#include <thread>

std::shared_ptr<HostResolution> HostResolution::start(IoQueue& queue, const QString& host, uint16_t port,
                                                      Done done) {
  auto request = std::make_shared<HostResolution>();
  request->queue_ = &queue;
  request->done_ = std::move(done);
  std::thread([request, host = host.toStdString(), port] {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // AI_NUMERICSERV is set because the port is passed as digits. AI_ADDRCONFIG skips address
    // families for which the host has no configured address.
    hints.ai_flags = AI_ADDRCONFIG | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    std::vector<ResolvedAddress> addresses;
    for (addrinfo* entry = error == 0 ? found : nullptr; entry; entry = entry->ai_next) {
      // An entry larger than the storage is skipped rather than copied.
      if (entry->ai_addrlen > sizeof(sockaddr_storage)) continue;
      ResolvedAddress address;
      std::memcpy(&address.address, entry->ai_addr, entry->ai_addrlen);
      address.length = entry->ai_addrlen;
      address.family = entry->ai_family;
      addresses.push_back(address);
    }
    if (found) freeaddrinfo(found);
    request->deliver(std::move(addresses), error);
  }).detach();
  return request;
}

void HostResolution::deliver(std::vector<ResolvedAddress> addresses, int gaiError) {
  std::lock_guard lock(lock_);
  if (!queue_) return;
  // cancel() may still come first on the queue: the task checks again.
  queue_->async([self = shared_from_this(), addresses = std::move(addresses), gaiError]() mutable {
    Done done;
    {
      std::lock_guard lock(self->lock_);
      if (!self->queue_) return;
      // done_ is moved out and queue_ is cleared, so the callback runs at most once, and it runs
      // outside the lock.
      done = std::move(self->done_);
      self->queue_ = nullptr;
    }
    if (done) done(std::move(addresses), gaiError);
  });
}

void HostResolution::cancel() {
  std::lock_guard lock(lock_);
  queue_ = nullptr;
  done_ = nullptr;
}
