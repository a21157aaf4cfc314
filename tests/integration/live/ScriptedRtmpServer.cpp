#include "ScriptedRtmpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

using Clock = std::chrono::steady_clock;

namespace {

// Clamped at zero, so a deadline already passed makes poll check once without waiting.
int msLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::max<int64_t>(0, left));
}

}  // namespace

// The zeroed address leaves the port 0, so bind takes any free loopback port.
ScriptedRtmpServer::ScriptedRtmpServer(int backlog) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener_, backlog) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("ScriptedRtmpServer: no loopback port");
  }
  port_ = ntohs(address.sin_port);
}

ScriptedRtmpServer::~ScriptedRtmpServer() {
  closeConnection();
  close(listener_);
}

// Any earlier connection and its unread bytes are dropped before waiting for the next one.
bool ScriptedRtmpServer::accept(std::chrono::milliseconds limit) {
  closeConnection();
  pollfd waiting{listener_, POLLIN, 0};
  if (poll(&waiting, 1, static_cast<int>(limit.count())) <= 0) return false;
  connection_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  return connection_ >= 0;
}

// Adds at most one recv to the buffer; false on timeout, on an orderly close and on an error
// alike.
bool ScriptedRtmpServer::fill(Clock::time_point deadline) {
  if (connection_ < 0) return false;
  pollfd waiting{connection_, POLLIN, 0};
  if (poll(&waiting, 1, msLeft(deadline)) <= 0) return false;
  char buffer[65536];
  const ssize_t got = recv(connection_, buffer, sizeof buffer, 0);
  if (got <= 0) return false;
  received_.append(buffer, got);
  return true;
}

// Waits until the buffer holds `count` bytes, then takes exactly that many; extra bytes stay for
// the next call, and on a timeout or close it returns whatever was there.
QByteArray ScriptedRtmpServer::read(qsizetype count, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (received_.size() < count && fill(deadline)) {
  }
  const QByteArray taken = received_.first(std::min(count, received_.size()));
  received_.remove(0, taken.size());
  return taken;
}

std::optional<RtmpWire::Message> ScriptedRtmpServer::readMessage(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    // Bytes already buffered are parsed before waiting, so several messages that came in one recv
    // are handed out one by one.
    if (auto message = RtmpWire::take(received_)) return message;
    if (!fill(deadline)) return std::nullopt;
  }
}

// Waits out the whole limit unless the peer closes, then returns everything buffered, including
// bytes earlier reads left behind.
QByteArray ScriptedRtmpServer::readFor(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (fill(deadline)) {
  }
  QByteArray taken;
  taken.swap(received_);
  return taken;
}

// Reads and discards until recv reports a close or an error; data keeps the wait going, and a
// timeout gives false.
bool ScriptedRtmpServer::closedByPeer(std::chrono::milliseconds limit) {
  if (connection_ < 0) return false;
  const auto deadline = Clock::now() + limit;
  char buffer[65536];
  for (;;) {
    pollfd waiting{connection_, POLLIN, 0};
    if (poll(&waiting, 1, msLeft(deadline)) <= 0) return false;
    const ssize_t got = recv(connection_, buffer, sizeof buffer, 0);
    if (got <= 0) return true;
  }
}

void ScriptedRtmpServer::send(const QByteArray& bytes) {
  qsizetype at = 0;
  while (connection_ >= 0 && at < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a signal; on any
    // error the rest of `bytes` is silently not sent.
    const ssize_t sent = ::send(connection_, bytes.constData() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (sent <= 0) return;
    at += sent;
    // Only bytes the kernel accepted are counted; the acknowledgement test relies on this count to
    // land exactly on window edges.
    bytesSent_ += sent;
  }
}

void ScriptedRtmpServer::closeConnection() {
  if (connection_ >= 0) close(connection_);
  connection_ = -1;
  received_.clear();
  bytesSent_ = 0;
}
