#include "model/services/SecureSecretsVault.h"
#include "platform/system/libsecret/LibsecretPasswordStore.h"

#include "IsolatedEnvironment.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A Unix socket that takes connections into its backlog and never says a
// word: a bus client waits for the authentication reply forever.
class SilentSocket {
 public:
  explicit SilentSocket(const QString& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    if (fd_ < 0 || name.size() >= qsizetype(sizeof(address.sun_path))) return;
    std::copy(name.begin(), name.end(), address.sun_path);
    listening_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && ::listen(fd_, 16) == 0;
  }
  ~SilentSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  SilentSocket(const SilentSocket&) = delete;
  SilentSocket& operator=(const SilentSocket&) = delete;

  bool listening() const { return listening_; }

 private:
  int fd_;
  bool listening_ = false;
};

// Each test points the session bus elsewhere before its first keyring call;
// GIO keeps no connection that failed, so the order of the tests is free.
class SecretsUnavailableTest : public IsolatedEnvironment {
 protected:
  void useSessionBusAt(const QString& socketPath) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", (u"unix:path="_s + socketPath).toLocal8Bit());
  }
};

}  // namespace

TEST_F(SecretsUnavailableTest, withoutABusSaveFailsAtOnceAndReadKnowsNothing) {
  useSessionBusAt(root() + u"/no-bus"_s);
  LibsecretPasswordStore store;
  SecureSecretsVault vault(store);
  QElapsedTimer elapsed;
  elapsed.start();
  EXPECT_FALSE(vault.save(u"live_abc"_s, u"primaryStreamKey"_s));
  EXPECT_EQ(vault.read(u"primaryStreamKey"_s).state, SecureSecretsVault::Reading::State::unknown);
  QString secret;
  EXPECT_EQ(store.lookup(u"com.brivora.secrets.v2"_s, u"primaryStreamKey"_s, secret),
            PasswordStore::Status::unavailable);
  EXPECT_EQ(store.clear(u"com.brivora.secrets.v2"_s, u"primaryStreamKey"_s), PasswordStore::Status::unavailable);
  // Well inside the 5 s deadline: the failure itself answered, not the timeout.
  EXPECT_LT(elapsed.elapsed(), 2000);
}

TEST_F(SecretsUnavailableTest, aBusThatNeverAnswersCostsOnlyTheTimeout) {
  const SilentSocket bus(root() + u"/silent-bus"_s);
  ASSERT_TRUE(bus.listening());
  useSessionBusAt(root() + u"/silent-bus"_s);
  QElapsedTimer elapsed;
  elapsed.start();
  {
    LibsecretPasswordStore store(300ms);
    QString secret;
    EXPECT_EQ(store.lookup(u"com.brivora.secrets.v2"_s, u"primaryStreamKey"_s, secret),
              PasswordStore::Status::unavailable);
    EXPECT_GE(elapsed.elapsed(), 290);
    EXPECT_LT(elapsed.elapsed(), 1500);

    // The cancelled call must not hold up the next ones behind it.
    SecureSecretsVault vault(store);
    EXPECT_FALSE(vault.save(u"live_abc"_s, u"primaryStreamKey"_s));
    EXPECT_EQ(vault.read(u"primaryStreamKey"_s).state, SecureSecretsVault::Reading::State::unknown);
    elapsed.restart();
  }
  // Destroying the store joins its queue, so every hung call has ended.
  EXPECT_LT(elapsed.elapsed(), 1500);
}
