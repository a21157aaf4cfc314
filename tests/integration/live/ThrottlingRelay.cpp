/*
 * Relays TCP connections from a loopback port to a server port. Bytes from the server go to the
 * client at once, while bytes from the client pass through a token bucket filled at the configured
 * rate. The constructor binds an ephemeral port and starts run on a worker thread. run polls the
 * listener and every client/server pair until the destructor sets the stop flag or the lifetime
 * runs out. forwarded and connections are atomics that the test thread reads.
 */
#include "ThrottlingRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// Serves both as the socket receive buffer size and as the copy buffer size, so one recv moves at
// most 16 KiB.
constexpr int smallBuffer = 16 * 1024;

int connectLoopback(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Repeats send until every byte is out. MSG_NOSIGNAL turns a closed peer into an error return
// instead of SIGPIPE, and false tells the caller to close the pair.
bool sendAll(int fd, const char* data, ssize_t size) {
  while (size > 0) {
    const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    size -= sent;
  }
  return true;
}

struct Pair {
  int client = -1;
  int server = -1;
};

}  // namespace

ThrottlingRelay::ThrottlingRelay(uint16_t serverPort, int64_t bytesPerSecond, std::chrono::seconds lifetime)
    : serverPort_(serverPort), rate_(bytesPerSecond), end_(Clock::now() + lifetime) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Inherited by the accepted sockets: a small window towards the client.
  setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &smallBuffer, sizeof smallBuffer);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // Port 0 in the zeroed address lets the kernel choose a port, and getsockname then reads that
  // port back into address.
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener_, 8) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("ThrottlingRelay: no loopback port");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { run(); });
}

ThrottlingRelay::~ThrottlingRelay() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  close(listener_);
}

void ThrottlingRelay::run() {
  std::vector<Pair> pairs;
  // A token bucket holding at most 50 ms of the rate: no burst after a pause.
  double tokens = 0;
  auto last = Clock::now();
  char buffer[smallBuffer];
  const auto closePair = [](Pair& pair) {
    close(pair.client);
    close(pair.server);
    pair = {};
  };
  while (!stopping_ && Clock::now() < end_) {
    const auto now = Clock::now();
    // Refill is elapsed seconds times the rate, capped at rate/20: at 400000 B/s the cap is 20000
    // tokens.
    tokens = std::min(tokens + std::chrono::duration<double>(now - last).count() * static_cast<double>(rate_),
                      static_cast<double>(rate_) / 20);
    last = now;
    const auto allowance = static_cast<int64_t>(tokens);

    std::vector<pollfd> waiting{{listener_, POLLIN, 0}};
    for (const Pair& pair : pairs) {
      // With less than one whole token, the client side is not polled for input. Its bytes stay in
      // the small kernel buffers, which pushes back on the sender.
      waiting.push_back({pair.client, static_cast<short>(allowance > 0 ? POLLIN : 0), 0});
      waiting.push_back({pair.server, POLLIN, 0});
    }
    // The 5 ms timeout keeps the refill and the stop and lifetime checks running even when nothing
    // is readable.
    if (poll(waiting.data(), waiting.size(), 5) < 0) break;

    if (waiting[0].revents & POLLIN) {
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      // A client is kept only if the connect to the server succeeds; otherwise the accepted socket
      // is closed at once.
      const int server = client >= 0 ? connectLoopback(serverPort_) : -1;
      if (server >= 0) {
        pairs.push_back({client, server});
        ++connections_;
      } else if (client >= 0) {
        close(client);
      }
    }
    // A pair accepted just now was not polled: it waits for the next round.
    const size_t polledPairs = (waiting.size() - 1) / 2;
    for (size_t i = 0; i < polledPairs; ++i) {
      Pair& pair = pairs[i];
      const short fromClient = waiting[1 + 2 * i].revents;
      const short fromServer = waiting[2 + 2 * i].revents;
      // Server data is not limited by the bucket. On hangup or error, recv returns 0 or less and
      // the pair is closed.
      if (fromServer & (POLLIN | POLLHUP | POLLERR)) {
        const ssize_t got = recv(pair.server, buffer, sizeof buffer, 0);
        if (got <= 0 || !sendAll(pair.client, buffer, got)) {
          closePair(pair);
          continue;
        }
      }
      if (allowance > 0 && (fromClient & (POLLIN | POLLHUP | POLLERR))) {
        // Reads at most the whole tokens and at most the buffer size. With several pairs reading
        // in one round, tokens can drop below zero and must refill before the next read.
        const ssize_t got = recv(pair.client, buffer, std::min<int64_t>(allowance, sizeof buffer), 0);
        if (got <= 0 || !sendAll(pair.server, buffer, got)) {
          closePair(pair);
          continue;
        }
        forwarded_ += got;
        tokens -= static_cast<double>(got);
      }
    }
    // closePair sets both descriptors to -1, so closed pairs are removed here, after the index
    // loop that lines waiting entries up with pairs.
    std::erase_if(pairs, [](const Pair& pair) { return pair.client < 0; });
  }
  // Pairs still open at stop or lifetime end are closed here; the destructor closes the listener.
  for (Pair& pair : pairs) closePair(pair);
}
