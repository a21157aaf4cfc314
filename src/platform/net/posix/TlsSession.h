#pragma once

#include "platform/net/StreamConnection.h"

#include <QString>

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;

// What every TLS client connection of one connector shares: the system's
// trust store, plus one more authority when a test gives one.
class TlsContext {
 public:
  explicit TlsContext(const QString& extraTrustedCaFile = {});
  ~TlsContext();
  TlsContext(const TlsContext&) = delete;
  TlsContext& operator=(const TlsContext&) = delete;

  SSL_CTX* handle() const { return context_; }

 private:
  SSL_CTX* context_ = nullptr;
};

// TLS over one connected non-blocking socket. The server's certificate must
// chain to a trusted authority and name `host` (a DNS name or an address);
// a DNS name is also sent as the server name.
class TlsSession {
 public:
  enum class Status { done, wantRead, wantWrite, closed, failed };

  TlsSession(const TlsContext& context, int fd, const QString& host);
  ~TlsSession();
  TlsSession(const TlsSession&) = delete;
  TlsSession& operator=(const TlsSession&) = delete;

  Status handshake();
  // `count` is what was read or written when the status is done.
  Status read(char* buffer, int capacity, int& count);
  Status write(const char* data, int size, int& count);
  // Why the last call failed.
  const ConnectionFailure& failure() const { return failure_; }

 private:
  static void clearErrors();
  Status status(int result, bool handshaking);

  SSL* ssl_ = nullptr;
  ConnectionFailure failure_;
};
