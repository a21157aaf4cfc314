#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

// A loopback relay that passes what a client sends to a server at a set
// number of bytes per second, and the server's answers at once: a slow
// uplink. Its receive buffers are small, so the client's kernel cannot hide
// the backlog. It gives up after its lifetime, so a test cannot hang on it.
class ThrottlingRelay {
 public:
  ThrottlingRelay(uint16_t serverPort, int64_t bytesPerSecond, std::chrono::seconds lifetime);
  ~ThrottlingRelay();

  uint16_t port() const { return port_; }
  int64_t forwarded() const { return forwarded_; }
  int connections() const { return connections_; }

 private:
  void run();

  const uint16_t serverPort_;
  const int64_t rate_;
  const std::chrono::steady_clock::time_point end_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int64_t> forwarded_{0};
  std::atomic<int> connections_{0};
  std::thread thread_;
};
