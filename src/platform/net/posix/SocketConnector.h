#pragma once

#include "platform/net/StreamConnection.h"

#include <memory>

class TlsContext;

// TCP and TLS connections over POSIX sockets and OpenSSL. Small data goes out
// at once (no Nagle delay), and the kernel's send buffer is kept modest so
// that a slow uplink shows as bytes waiting in our queue, where the owner can
// see them and drop media, instead of seconds hidden in the kernel.
class SocketConnector final : public StreamConnector {
 public:
  struct Options {
    // One more certificate authority to trust besides the system's, for
    // tests that run their own servers; empty in the program.
    QString extraTrustedCaFile;
    int sendBufferBytes = 128 * 1024;
  };

  SocketConnector();
  explicit SocketConnector(Options options);
  ~SocketConnector() override;

  std::unique_ptr<StreamConnection> open(IoQueue& queue, const ConnectionTarget& target,
                                         ConnectionEvents events) override;

 private:
  const Options options_;
  std::shared_ptr<TlsContext> tls_;
};
