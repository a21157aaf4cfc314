// The socket transport over loopback: events in order on the owner's queue,
// failures with their reasons, the connect limit and a modest send buffer.
#include "EventLoopWait.h"
#include "ScriptedRtmpServer.h"
#include "core/Localization.h"
#include "platform/net/IoQueue.h"
#include "platform/net/posix/SocketConnector.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <mutex>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// What one connection reported, in order, and on which thread.
class Recorder {
 public:
  explicit Recorder(IoQueue& queue) : queue_(queue) {}

  // Each callback checks whether it runs on the queue it was given; onQueue_ stays true only if
  // every call so far did.
  ConnectionEvents events() {
    ConnectionEvents events;
    events.ready = [this] { note("ready"); };
    // Received data and handed-over counts are summed, not logged, so the log holds only ready,
    // ended and failed.
    events.received = [this](const QByteArray& bytes) {
      std::lock_guard lock(mutex_);
      received_ += bytes;
      onQueue_ = onQueue_ && queue_.isCurrent();
    };
    events.ended = [this] { note("ended"); };
    events.failed = [this](const ConnectionFailure& failure) {
      note("failed");
      std::lock_guard lock(mutex_);
      failure_ = failure;
    };
    events.handedToKernel = [this](int64_t count) {
      std::lock_guard lock(mutex_);
      handed_ += count;
      onQueue_ = onQueue_ && queue_.isCurrent();
    };
    return events;
  }

  std::vector<std::string> log() const {
    std::lock_guard lock(mutex_);
    return log_;
  }
  QByteArray received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }
  int64_t handed() const {
    std::lock_guard lock(mutex_);
    return handed_;
  }
  ConnectionFailure failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
  }
  bool allOnQueue() const {
    std::lock_guard lock(mutex_);
    return onQueue_;
  }
  bool waitFor(const std::string& entry, std::chrono::milliseconds limit = 5s) const {
    return spinUntil([&] {
      const auto entries = log();
      return std::find(entries.begin(), entries.end(), entry) != entries.end();
    }, limit);
  }

 private:
  void note(const char* what) {
    std::lock_guard lock(mutex_);
    log_.push_back(what);
    onQueue_ = onQueue_ && queue_.isCurrent();
  }

  IoQueue& queue_;
  mutable std::mutex mutex_;
  std::vector<std::string> log_;
  QByteArray received_;
  int64_t handed_ = 0;
  ConnectionFailure failure_;
  bool onQueue_ = true;
};

// Binds a free loopback port and closes it without listening, so a connect to it right afterwards
// is refused.
uint16_t closedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), length);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

class SocketConnectorTest : public ::testing::Test {
 protected:
  void SetUp() override { L10n::setCurrent(AppLanguage::en); }
  // The connection was made on the queue's thread and is destroyed there too.
  void TearDown() override {
    queue.sync([this] { connection.reset(); });
  }

  // Opening and sending both happen through queue.sync, so the connection is only touched on the
  // queue's thread and each call has returned when the helper does.
  void open(const ConnectionTarget& target, SocketConnector& connector) {
    queue.sync([&] { connection = connector.open(queue, target, recorder.events()); });
  }
  void send(const QByteArray& bytes) {
    queue.sync([&] { connection->send(bytes); });
  }

  IoQueue queue{"test.net"};
  Recorder recorder{queue};
  SocketConnector connector;
  std::unique_ptr<StreamConnection> connection;
};

}  // namespace

TEST_F(SocketConnectorTest, reportsReadyDataWrittenBytesAndTheEndOnTheQueue) {
  ScriptedRtmpServer server;
  open({u"127.0.0.1"_s, server.port(), false, 5s}, connector);
  ASSERT_TRUE(server.accept());
  ASSERT_TRUE(recorder.waitFor("ready"));

  // A large write followed by a small one checks that queued data leaves in order and that
  // handedToKernel counts reach 100,004 in total.
  const QByteArray first(100'000, 'a');
  const QByteArray second("tail");
  send(first);
  send(second);
  EXPECT_EQ(server.read(first.size() + second.size()), first + second);
  EXPECT_TRUE(spinUntil([&] { return recorder.handed() == first.size() + second.size(); }));

  server.send("hello");
  EXPECT_TRUE(spinUntil([&] { return recorder.received() == "hello"; }));
  // An orderly close by the server ends with ended, not failed, and the log holds nothing else.
  server.closeConnection();
  ASSERT_TRUE(recorder.waitFor("ended"));
  EXPECT_EQ(recorder.log(), (std::vector<std::string>{"ready", "ended"}));
  EXPECT_TRUE(recorder.allOnQueue());
}

TEST_F(SocketConnectorTest, aRefusedConnectionFailsWithItsReason) {
  // Nothing listens on the port, so the kernel refuses the connect and the failure carries that
  // reason.
  open({u"127.0.0.1"_s, closedPort(), false, 5s}, connector);
  ASSERT_TRUE(recorder.waitFor("failed"));
  EXPECT_EQ(recorder.failure().kind, ConnectionFailure::Kind::unreachable);
  EXPECT_EQ(recorder.failure().reason, u"Connection refused"_s);
  // Ready never comes before the failure.
  EXPECT_EQ(recorder.log(), std::vector<std::string>{"failed"});
}

TEST_F(SocketConnectorTest, aNameThatDoesNotResolveFails) {
  // The limit only has to outlast the resolver's own give-up time.
  open({u"no-such-host.invalid"_s, 1935, false, 30s}, connector);
  ASSERT_TRUE(recorder.waitFor("failed", 30s));
  EXPECT_EQ(recorder.failure().kind, ConnectionFailure::Kind::unreachable);
  EXPECT_EQ(recorder.failure().reason, u"Server not found"_s);
}

// The connector must move on to another address when one does not answer; ScriptedRtmpServer
// listens only on 127.0.0.1.
TEST_F(SocketConnectorTest, triesEachAddressOfTheName) {
  // localhost may resolve to ::1 first, where nobody listens.
  ScriptedRtmpServer server;
  open({u"localhost"_s, server.port(), false, 5s}, connector);
  EXPECT_TRUE(server.accept());
  EXPECT_TRUE(recorder.waitFor("ready"));
}

TEST_F(SocketConnectorTest, aConnectThatStallsEndsAtTheLimit) {
  // A listener whose queue is full drops new connection requests, so connect
  // neither succeeds nor fails.
  ScriptedRtmpServer server(0);
  // The filler uses its own connector, queue and recorder so that its events stay out of the
  // fixture's recorder.
  SocketConnector other;
  IoQueue fillerQueue("test.filler");
  Recorder filler(fillerQueue);
  std::unique_ptr<StreamConnection> fillerConnection;
  fillerQueue.sync([&] {
    fillerConnection = other.open(fillerQueue, {u"127.0.0.1"_s, server.port(), false, 5s}, filler.events());
  });
  ASSERT_TRUE(filler.waitFor("ready"));

  const auto begin = std::chrono::steady_clock::now();
  open({u"127.0.0.1"_s, server.port(), false, 400ms}, connector);
  ASSERT_TRUE(recorder.waitFor("failed"));
  const auto took = std::chrono::steady_clock::now() - begin;
  EXPECT_EQ(recorder.failure().kind, ConnectionFailure::Kind::timedOut);
  EXPECT_EQ(recorder.failure().reason, u"Timed out"_s);
  // A 400 ms limit must end the attempt near 400 ms: not well before it, and not after the
  // kernel's own much longer connect timeout.
  EXPECT_GE(took, 350ms);
  EXPECT_LT(took, 3s);
  // Released on its own queue, as the fixture does with its connection.
  fillerQueue.sync([&] { fillerConnection.reset(); });
}

TEST_F(SocketConnectorTest, aTlsHandshakeThatNeverEndsEndsAtTheLimit) {
  ScriptedRtmpServer server;
  // TLS is requested, but the scripted server never answers the client hello.
  open({u"127.0.0.1"_s, server.port(), true, 400ms}, connector);
  ASSERT_TRUE(server.accept());
  EXPECT_FALSE(server.read(1, 2s).isEmpty()) << "the client hello";
  ASSERT_TRUE(recorder.waitFor("failed"));
  EXPECT_EQ(recorder.failure().kind, ConnectionFailure::Kind::timedOut);
  // Ready is reported only after the TLS handshake, so a handshake that times out logs nothing but
  // the failure.
  EXPECT_EQ(recorder.log(), std::vector<std::string>{"failed"});
}

// When the peer reads nothing, what the kernel takes is small: the rest waits
// in our queue, where the owner can see it and drop media.
TEST_F(SocketConnectorTest, theKernelTakesLittleOfAStalledUpload) {
  ScriptedRtmpServer server;
  open({u"127.0.0.1"_s, server.port(), false, 5s}, connector);
  ASSERT_TRUE(server.accept());
  ASSERT_TRUE(recorder.waitFor("ready"));
  // Forty writes of 256 KiB, 10 MiB in all, while the server reads nothing.
  for (int i = 0; i < 40; ++i) send(QByteArray(256 * 1024, 'x'));  // 10 MiB
  spinFor(500ms);
  const int64_t handed = recorder.handed();
  EXPECT_GT(handed, 0);
  // After 500 ms the kernel has taken more than nothing but under 1.5 MB; the rest is still queued
  // on our side.
  EXPECT_LT(handed, 1'500'000);
  // And it all goes once the peer reads.
  EXPECT_EQ(server.read(10 * 1024 * 1024, 10s).size(), 10 * 1024 * 1024);
  EXPECT_TRUE(spinUntil([&] { return recorder.handed() == 10 * 1024 * 1024; }));
}
