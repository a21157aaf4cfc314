/*
 * Implements connections as a SocketStream that moves through phases. It resolves the host on a
 * helper thread, connects to each resolved address in turn, optionally performs a TLS handshake,
 * and then is open; it is finished once closed, failed or ended. Each step is driven by the epoll
 * handler registered with the IoQueue, which dispatches on the phase. A single delayed task limits
 * the time until the stream is open. Callbacks hold only weak pointers and lock them while they
 * run, so the SocketConnection facade may release the stream from inside any event. After each
 * event the epoll interest is recomputed from the send queue and from what TLS waits on.
 */
#include "platform/net/posix/SocketConnector.h"

#include "platform/net/IoQueue.h"
#include "platform/net/posix/HostResolution.h"
#include "platform/net/posix/NetTexts.h"
#include "platform/net/posix/TlsSession.h"

#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>

namespace {

// This is how many bytes are asked of recv or of the TLS library in each read call.
constexpr int readLimit = 65536;

// One connection's socket, TLS session and send queue. The connection facade
// owns it; a handler that runs holds it too, so the owner may drop the
// connection from inside any event.
class SocketStream : public std::enable_shared_from_this<SocketStream> {
 public:
  SocketStream(IoQueue& queue, ConnectionTarget target, ConnectionEvents events, std::shared_ptr<TlsContext> tls,
               int sendBufferBytes)
      : queue_(queue),
        target_(std::move(target)),
        events_(std::move(events)),
        tlsContext_(std::move(tls)),
        sendBufferBytes_(sendBufferBytes) {}
  ~SocketStream() { close(); }

  void begin();
  void send(QByteArray bytes);
  // No event comes after this.
  void close();

 private:
  enum class Phase { resolving, connecting, tlsHandshake, open, finished };

  bool alive() const { return phase_ != Phase::finished; }
  void onResolved(std::vector<ResolvedAddress> addresses, int gaiError);
  void connectNext();
  void onSocketEvents(uint32_t events);
  void onConnectCompleted();
  void continueHandshake();
  void becomeOpen();
  void readAvailable();
  void readTls(QByteArray& buffer);
  void writeQueued();
  void updateInterest();
  void closeSocket();
  void fail(const ConnectionFailure& failure);
  void end();

  IoQueue& queue_;
  const ConnectionTarget target_;
  // Never cleared before destruction: a handler may be running when the owner
  // closes the connection from inside it.
  const ConnectionEvents events_;
  const std::shared_ptr<TlsContext> tlsContext_;
  const int sendBufferBytes_;

  Phase phase_ = Phase::resolving;
  std::shared_ptr<HostResolution> resolution_;
  DelayedTask deadline_;
  std::vector<ResolvedAddress> addresses_;
  // Index of the next address to try. It moves past an address before that address's connect is
  // attempted.
  size_t nextAddress_ = 0;
  // The reason for the latest failure with a single address, reported once every address has
  // failed.
  QString lastReason_;

  int fd_ = -1;
  // The events currently registered with epoll, kept so that rewatch calls that would change
  // nothing are skipped.
  uint32_t interest_ = 0;
  std::unique_ptr<TlsSession> tls_;
  // These flags are set when a TLS read needs the socket to be writable, or a TLS write needs it
  // to be readable. The opposite readiness event then resumes the stalled operation.
  bool tlsReadWantsWrite_ = false;
  bool tlsWriteWantsRead_ = false;

  std::deque<QByteArray> outgoing_;
  // Bytes of the front array already handed over.
  qsizetype outgoingOffset_ = 0;
};

void SocketStream::begin() {
  std::weak_ptr<SocketStream> weak = weak_from_this();
  // The deadline covers resolution, connect and handshake. Once the stream is open it does
  // nothing, and becomeOpen cancels it.
  deadline_ = queue_.after(target_.connectTimeout, [weak] {
    if (auto self = weak.lock(); self && self->phase_ != Phase::open) {
      self->fail({ConnectionFailure::Kind::timedOut, NetTexts::timedOut()});
    }
  });
  resolution_ = HostResolution::start(queue_, target_.host, target_.port,
                                      [weak](std::vector<ResolvedAddress> addresses, int gaiError) {
                                        if (auto self = weak.lock()) self->onResolved(std::move(addresses), gaiError);
                                      });
}

void SocketStream::onResolved(std::vector<ResolvedAddress> addresses, int gaiError) {
  resolution_.reset();
  if (!alive()) return;
  // A resolver error and an empty list are both reported as host not found.
  if (gaiError != 0 || addresses.empty()) {
    fail({ConnectionFailure::Kind::unreachable, NetTexts::hostNotFound()});
    return;
  }
  addresses_ = std::move(addresses);
  phase_ = Phase::connecting;
  connectNext();
}

// Each address in turn ("localhost" may name an IPv6 address nobody listens on).
void SocketStream::connectNext() {
  while (nextAddress_ < addresses_.size()) {
    const ResolvedAddress& address = addresses_[nextAddress_++];
    fd_ = socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd_ < 0) {
      lastReason_ = NetTexts::fromErrno(errno);
      continue;
    }
    const int one = 1;
    // TCP_NODELAY sends small writes at once, and SO_SNDBUF keeps the kernel's send buffer at the
    // configured size.
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &sendBufferBytes_, sizeof sendBufferBytes_);
    // A nonblocking connect usually returns EINPROGRESS. The socket turns writable once the
    // attempt ends, and onConnectCompleted then reads the outcome. An immediate success is handled
    // the same way, because the socket is writable at once.
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0 ||
        errno == EINPROGRESS) {
      std::weak_ptr<SocketStream> weak = weak_from_this();
      interest_ = EPOLLOUT;
      queue_.watch(fd_, interest_, [weak](uint32_t events) {
        if (auto self = weak.lock()) self->onSocketEvents(events);
      });
      return;
    }
    lastReason_ = NetTexts::fromErrno(errno);
    closeSocket();
  }
  // If there are two addresses and both refuse, the second address's "Connection refused" text is
  // reported.
  fail({ConnectionFailure::Kind::unreachable, lastReason_.isEmpty() ? NetTexts::hostNotFound() : lastReason_});
}

void SocketStream::onSocketEvents(uint32_t events) {
  switch (phase_) {
    case Phase::connecting: onConnectCompleted(); return;
    case Phase::tlsHandshake: continueHandshake(); return;
    case Phase::open: break;
    case Phase::resolving:
    case Phase::finished: return;
  }
  // Reads on readable, error or hangup events, so that a broken socket shows its error through
  // recv. It also reads on a writable event when a TLS read was waiting for one. Writing follows
  // only if the read left the stream alive.
  if ((events & (EPOLLIN | EPOLLERR | EPOLLHUP)) || ((events & EPOLLOUT) && tlsReadWantsWrite_)) readAvailable();
  if (alive() && ((events & EPOLLOUT) || ((events & EPOLLIN) && tlsWriteWantsRead_))) writeQueued();
  updateInterest();
}

void SocketStream::onConnectCompleted() {
  int error = 0;
  socklen_t length = sizeof error;
  // SO_ERROR holds the outcome of the connect; any error moves on to the next address.
  if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
  if (error != 0) {
    lastReason_ = NetTexts::fromErrno(error);
    closeSocket();
    connectNext();
    return;
  }
  if (!target_.useTls) {
    becomeOpen();
    return;
  }
  // The session uses the same host name both as the server name and for certificate checks.
  tls_ = std::make_unique<TlsSession>(*tlsContext_, fd_, target_.host);
  phase_ = Phase::tlsHandshake;
  continueHandshake();
}

void SocketStream::continueHandshake() {
  switch (tls_->handshake()) {
    case TlsSession::Status::done: becomeOpen(); return;
    case TlsSession::Status::wantRead: queue_.rewatch(fd_, interest_ = EPOLLIN); return;
    case TlsSession::Status::wantWrite: queue_.rewatch(fd_, interest_ = EPOLLOUT); return;
    case TlsSession::Status::closed:
      // A closed socket during the handshake is reported as a reset connection.
      fail({ConnectionFailure::Kind::unreachable, NetTexts::fromErrno(ECONNRESET)});
      return;
    case TlsSession::Status::failed: fail(tls_->failure()); return;
  }
}

void SocketStream::becomeOpen() {
  phase_ = Phase::open;
  deadline_.cancel();
  // ready is called before the interest is updated. The owner may send from inside ready, and
  // updateInterest then adds EPOLLOUT. The owner may also close the stream there, and
  // updateInterest sees this through alive().
  events_.ready();
  updateInterest();
}

void SocketStream::readAvailable() {
  QByteArray buffer(readLimit, Qt::Uninitialized);
  if (tls_) {
    readTls(buffer);
    return;
  }
  const ssize_t got = recv(fd_, buffer.data(), readLimit, 0);
  if (got > 0) {
    buffer.truncate(got);
    events_.received(buffer);
  } else if (got == 0) {
    end();
  } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
    fail({ConnectionFailure::Kind::unreachable, NetTexts::fromErrno(errno)});
  }
}

// The library may hold decrypted bytes that the socket no longer signals:
// read until it asks for more from the network.
void SocketStream::readTls(QByteArray& buffer) {
  tlsReadWantsWrite_ = false;
  while (alive()) {
    int count = 0;
    switch (tls_->read(buffer.data(), readLimit, count)) {
      // Each chunk is passed on as a copy so the buffer can be reused. The loop rechecks alive(),
      // because the owner may close the stream inside received.
      case TlsSession::Status::done: events_.received(QByteArray(buffer.constData(), count)); break;
      case TlsSession::Status::wantRead: return;
      case TlsSession::Status::wantWrite: tlsReadWantsWrite_ = true; return;
      case TlsSession::Status::closed: end(); return;
      case TlsSession::Status::failed: fail(tls_->failure()); return;
    }
  }
}

void SocketStream::writeQueued() {
  tlsWriteWantsRead_ = false;
  int64_t handed = 0;
  while (!outgoing_.empty()) {
    const QByteArray& front = outgoing_.front();
    const char* data = front.constData() + outgoingOffset_;
    const qsizetype left = front.size() - outgoingOffset_;
    qsizetype written = 0;
    if (tls_) {
      int count = 0;
      // SSL_write takes an int length, so an array larger than INT_MAX is written in parts.
      const auto status = tls_->write(data, static_cast<int>(std::min<qsizetype>(left, INT_MAX)), count);
      if (status == TlsSession::Status::wantWrite) break;
      if (status == TlsSession::Status::wantRead) {
        tlsWriteWantsRead_ = true;
        break;
      }
      if (status != TlsSession::Status::done) {
        fail(status == TlsSession::Status::failed
                 ? tls_->failure()
                 : ConnectionFailure{ConnectionFailure::Kind::unreachable, NetTexts::fromErrno(EPIPE)});
        return;
      }
      written = count;
    } else {
      const ssize_t sent = ::send(fd_, data, static_cast<size_t>(left), MSG_NOSIGNAL);
      if (sent < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        fail({ConnectionFailure::Kind::unreachable, NetTexts::fromErrno(errno)});
        return;
      }
      written = sent;
    }
    // Example: arrays of 10 and 5 bytes are queued and the kernel takes 12 in all. The first array
    // is popped, the offset becomes 2 into the second, the next send gets EAGAIN, and
    // handedToKernel reports 12.
    handed += written;
    outgoingOffset_ += written;
    if (outgoingOffset_ == front.size()) {
      outgoing_.pop_front();
      outgoingOffset_ = 0;
    }
  }
  if (handed > 0) events_.handedToKernel(handed);
}

void SocketStream::updateInterest() {
  if (!alive() || phase_ != Phase::open) return;
  uint32_t wanted = EPOLLIN;
  // EPOLLIN is always wanted while the stream is open. EPOLLOUT is wanted while bytes wait, unless
  // TLS must read before it can write, or while a TLS read waits for the socket to be writable.
  if ((!outgoing_.empty() && !tlsWriteWantsRead_) || tlsReadWantsWrite_) wanted |= EPOLLOUT;
  if (wanted == interest_) return;
  interest_ = wanted;
  queue_.rewatch(fd_, interest_);
}

void SocketStream::send(QByteArray bytes) {
  // Empty arrays are ignored, and so is anything sent after the stream has finished.
  if (!alive() || bytes.isEmpty()) return;
  outgoing_.push_back(std::move(bytes));
  updateInterest();
}

void SocketStream::closeSocket() {
  if (fd_ < 0) return;
  queue_.unwatch(fd_);
  tls_.reset();
  // Bytes still waiting belong to a link given up on: reset the connection
  // rather than let the kernel go on sending them after we left.
  int unsent = 0;
  // SIOCOUTQ reports the bytes still in the kernel's send queue. A linger of zero makes close()
  // reset the connection instead of sending them.
  if (!outgoing_.empty() || (ioctl(fd_, SIOCOUTQ, &unsent) == 0 && unsent > 0)) {
    const linger abort{1, 0};
    setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  }
  ::close(fd_);
  fd_ = -1;
  interest_ = 0;
}

void SocketStream::close() {
  // The phase is set first, so any event that arrives from here on finds the stream finished.
  phase_ = Phase::finished;
  closeSocket();
  deadline_.cancel();
  if (resolution_) resolution_->cancel();
  resolution_.reset();
  outgoing_.clear();
}

void SocketStream::fail(const ConnectionFailure& failure) {
  if (!alive()) return;
  // The failure is copied because it may refer into tls_, which closeSocket destroys.
  const ConnectionFailure copy = failure;  // may live in the session closed below
  close();
  // The callback runs after close, so the owner may destroy the connection inside it.
  events_.failed(copy);
}

void SocketStream::end() {
  if (!alive()) return;
  close();
  events_.ended();
}

class SocketConnection final : public StreamConnection {
 public:
  explicit SocketConnection(std::shared_ptr<SocketStream> stream) : stream_(std::move(stream)) {}
  // Closing here stops all events at once, even while a running handler still holds the stream.
  ~SocketConnection() override { stream_->close(); }
  void send(QByteArray bytes) override { stream_->send(std::move(bytes)); }

 private:
  std::shared_ptr<SocketStream> stream_;
};

}  // namespace

SocketConnector::SocketConnector() : SocketConnector(Options{}) {}

// One TLS context is shared by every connection this connector opens.
SocketConnector::SocketConnector(Options options)
    : options_(std::move(options)), tls_(std::make_shared<TlsContext>(options_.extraTrustedCaFile)) {}

SocketConnector::~SocketConnector() = default;

std::unique_ptr<StreamConnection> SocketConnector::open(IoQueue& queue, const ConnectionTarget& target,
                                                        ConnectionEvents events) {
  auto stream = std::make_shared<SocketStream>(queue, target, std::move(events), tls_, options_.sendBufferBytes);
  // begin runs only after make_shared, because weak_from_this needs an owning shared_ptr.
  stream->begin();
  return std::make_unique<SocketConnection>(std::move(stream));
}
