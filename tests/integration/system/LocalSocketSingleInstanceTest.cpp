// One running instance per socket: a later claim hands over to the running
// one, which is asked to come to the front; a socket left by a crashed
// instance does not block a new one.
#include "IsolatedEnvironment.h"
#include "platform/system/qt/LocalSocketSingleInstance.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Role = SingleInstance::Role;

namespace {

class LocalSocketSingleInstanceTest : public IsolatedEnvironment {
 protected:
  QString socketPath() const { return root() + u"/instance.socket"_s; }

  // The later launch waits for the running one's answer, which needs this
  // thread's event loop: claim on another thread and spin here meanwhile.
  Role claimWhileRunningOneServes(LocalSocketSingleInstance& later) {
    std::future<Role> claimed = std::async(std::launch::async, [&later] { return later.claim(); });
    while (claimed.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
      QCoreApplication::processEvents();
    }
    return claimed.get();
  }

  // A socket file nobody listens on, as a killed instance leaves it.
  void leaveDeadSocket() const {
    const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath());
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(descriptor);
  }
};

TEST_F(LocalSocketSingleInstanceTest, theFirstClaimRunsAndEachLaterOneHandsOverWithAnActivation) {
  LocalSocketSingleInstance running(socketPath());
  int activations = 0;
  running.onActivationRequested = [&] { ++activations; };
  ASSERT_EQ(running.claim(), Role::running);

  for (int launch = 1; launch <= 2; ++launch) {
    LocalSocketSingleInstance later(socketPath());
    EXPECT_EQ(claimWhileRunningOneServes(later), Role::handedOver);
    EXPECT_EQ(activations, launch);
  }
}

TEST_F(LocalSocketSingleInstanceTest, aSocketLeftByACrashedInstanceIsTakenOver) {
  leaveDeadSocket();
  ASSERT_TRUE(QFile::exists(socketPath()));

  LocalSocketSingleInstance instance(socketPath());
  EXPECT_EQ(instance.claim(), Role::running);

  LocalSocketSingleInstance later(socketPath());
  EXPECT_EQ(claimWhileRunningOneServes(later), Role::handedOver);
}

TEST_F(LocalSocketSingleInstanceTest, theDefaultSocketIsPerUserInTheRuntimeFolder) {
  const QString path = LocalSocketSingleInstance::defaultSocketPath();
  EXPECT_TRUE(path.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + u"/"_s)) << path.toStdString();
  EXPECT_TRUE(path.contains(QString::number(getuid()))) << path.toStdString();
}

}  // namespace
