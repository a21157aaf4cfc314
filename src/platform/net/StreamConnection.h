#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class IoQueue;

// Where a byte stream goes: TCP, or TLS over TCP with the host as server
// name and as the name the certificate must carry.
struct ConnectionTarget {
  QString host;
  uint16_t port = 0;
  bool useTls = false;
  // From the start of name resolution to a connection ready for data, TLS
  // handshake included.
  std::chrono::milliseconds connectTimeout{10000};
};

// Why a connection ended, in words the user may read (interface language).
struct ConnectionFailure {
  enum class Kind {
    unreachable,  // no address, refused, unreachable, reset, or a later socket error
    timedOut,     // not ready within the connect limit
    certificate,  // the server's certificate did not verify for the host
  };
  Kind kind = Kind::unreachable;
  QString reason;
};

// What a connection reports, always on the queue it was opened on and never
// after it was destroyed. After `ended` or `failed` nothing more comes.
struct ConnectionEvents {
  std::function<void()> ready;
  std::function<void(const QByteArray& bytes)> received;
  std::function<void()> ended;  // the peer closed its side
  std::function<void(const ConnectionFailure& failure)> failed;
  // This many of the bytes given to send() were handed to the kernel.
  std::function<void(int64_t count)> handedToKernel;
};

// One byte stream to a server. Destroying it closes it at once; what was
// still queued is dropped.
class StreamConnection {
 public:
  virtual ~StreamConnection() = default;
  // Queues the bytes whole, behind what was queued before; written as the
  // socket takes them. On the connection's queue only.
  virtual void send(QByteArray bytes) = 0;
};

class StreamConnector {
 public:
  virtual ~StreamConnector() = default;
  // Starts connecting at once; the events arrive on `queue`, which must
  // outlive the connection.
  virtual std::unique_ptr<StreamConnection> open(IoQueue& queue, const ConnectionTarget& target,
                                                 ConnectionEvents events) = 0;
};
