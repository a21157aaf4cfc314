#include "platform/net/posix/TlsSession.h"

#include "platform/net/posix/NetTexts.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <QHostAddress>

#include <cerrno>
#include <stdexcept>

TlsContext::TlsContext(const QString& extraTrustedCaFile) {
  context_ = SSL_CTX_new(TLS_client_method());
  if (!context_) throw std::runtime_error("TLS: no client context");
  SSL_CTX_set_min_proto_version(context_, TLS1_2_VERSION);
  SSL_CTX_set_default_verify_paths(context_);
  if (!extraTrustedCaFile.isEmpty() &&
      SSL_CTX_load_verify_locations(context_, extraTrustedCaFile.toLocal8Bit().constData(), nullptr) != 1) {
    SSL_CTX_free(context_);
    throw std::runtime_error("TLS: the extra certificate authority could not be loaded");
  }
  SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
  // Sends may be taken in part, and a retried send may come from a buffer
  // that moved: the connection keeps its queue in its own containers.
  SSL_CTX_set_mode(context_, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  // A server that closes without a close-notify ends the stream like TCP does.
  SSL_CTX_set_options(context_, SSL_OP_IGNORE_UNEXPECTED_EOF);
}

TlsContext::~TlsContext() { SSL_CTX_free(context_); }

TlsSession::TlsSession(const TlsContext& context, int fd, const QString& host) {
  ssl_ = SSL_new(context.handle());
  if (!ssl_) throw std::runtime_error("TLS: no session");
  SSL_set_fd(ssl_, fd);
  const QByteArray name = host.toUtf8();
  if (QHostAddress address; address.setAddress(host)) {
    // An address is checked against the certificate's IP entries and is
    // never sent as a server name.
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), name.constData());
  } else {
    SSL_set_tlsext_host_name(ssl_, name.constData());
    SSL_set1_host(ssl_, name.constData());
  }
  SSL_set_connect_state(ssl_);
}

TlsSession::~TlsSession() { SSL_free(ssl_); }

TlsSession::Status TlsSession::handshake() {
  clearErrors();
  return status(SSL_do_handshake(ssl_), true);
}

TlsSession::Status TlsSession::read(char* buffer, int capacity, int& count) {
  count = 0;
  clearErrors();
  const int result = SSL_read(ssl_, buffer, capacity);
  if (result > 0) count = result;
  return status(result, false);
}

TlsSession::Status TlsSession::write(const char* data, int size, int& count) {
  count = 0;
  clearErrors();
  const int result = SSL_write(ssl_, data, size);
  if (result > 0) count = result;
  return status(result, false);
}

// The error queue is per thread and may hold what an earlier call left.
void TlsSession::clearErrors() {
  ERR_clear_error();
  errno = 0;
}

TlsSession::Status TlsSession::status(int result, bool handshaking) {
  const int savedErrno = errno;
  if (result > 0) return Status::done;
  const int error = SSL_get_error(ssl_, result);
  switch (error) {
    case SSL_ERROR_WANT_READ: return Status::wantRead;
    case SSL_ERROR_WANT_WRITE: return Status::wantWrite;
    case SSL_ERROR_ZERO_RETURN: return Status::closed;
    default: break;
  }
  failure_ = {ConnectionFailure::Kind::unreachable, {}};
  const long verified = SSL_get_verify_result(ssl_);
  if (handshaking && verified != X509_V_OK) {
    failure_ = {ConnectionFailure::Kind::certificate, QString::fromUtf8(X509_verify_cert_error_string(verified))};
  } else if (const unsigned long queued = ERR_peek_last_error(); queued != 0) {
    const char* reason = ERR_reason_error_string(queued);
    failure_.reason = NetTexts::secureConnectionFailed(QString::fromUtf8(reason ? reason : "unknown"));
  } else if (error == SSL_ERROR_SYSCALL && savedErrno != 0) {
    failure_.reason = NetTexts::fromErrno(savedErrno);
  } else {
    // The peer closed the socket: before the handshake ended that is a
    // failure, afterwards the end of the stream.
    if (!handshaking) return Status::closed;
    failure_.reason = NetTexts::fromErrno(ECONNRESET);
  }
  ERR_clear_error();
  return Status::failed;
}
