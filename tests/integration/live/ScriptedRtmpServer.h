#pragma once

#include "RtmpWire.h"

#include <QByteArray>

#include <chrono>
#include <cstdint>
#include <optional>

// A loopback TCP server that a test drives step by step: it accepts, reads
// exact byte counts or whole client messages, and writes what the script
// says, each step bounded in time. One connection at a time.
class ScriptedRtmpServer {
 public:
  // `backlog` 0 with one connection left unaccepted makes later connects
  // stall, for tests of the connect limit.
  explicit ScriptedRtmpServer(int backlog = 8);
  ~ScriptedRtmpServer();

  uint16_t port() const { return port_; }

  // The next connection; false when none came within the limit.
  bool accept(std::chrono::milliseconds limit = std::chrono::seconds(5));
  // Exactly `count` bytes, or fewer when the limit passed or the peer closed.
  QByteArray read(qsizetype count, std::chrono::milliseconds limit = std::chrono::seconds(5));
  std::optional<RtmpWire::Message> readMessage(std::chrono::milliseconds limit = std::chrono::seconds(5));
  // What arrives within the limit.
  QByteArray readFor(std::chrono::milliseconds limit);
  // True when the client closed the connection within the limit (what it
  // sent before is discarded).
  bool closedByPeer(std::chrono::milliseconds limit);
  void send(const QByteArray& bytes);
  // Everything written to the current connection so far.
  int64_t bytesSent() const { return bytesSent_; }
  void closeConnection();

 private:
  bool fill(std::chrono::steady_clock::time_point deadline);

  int listener_ = -1;
  int connection_ = -1;
  uint16_t port_ = 0;
  QByteArray received_;
  int64_t bytesSent_ = 0;
};
