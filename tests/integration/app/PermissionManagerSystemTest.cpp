#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"
#include "app/PermissionManager.h"
#include "platform/sound/PulseSoundServerProbe.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

std::optional<bool> verifyDeep(PermissionManager& manager) {
  std::optional<bool> answer;
  manager.verifyScreenPermissionDeep([&](bool verified) { answer = verified; });
  EXPECT_TRUE(spinUntil([&] { return answer.has_value(); }, std::chrono::seconds(10)));
  return answer;
}

// A display number no X server listens on, by socket file or abstract name.
QString deadDisplay() {
  QFile sockets(u"/proc/net/unix"_s);
  const QByteArray listening = sockets.open(QIODevice::ReadOnly) ? sockets.readAll() : QByteArray();
  for (int n = 4000; n < 5000; ++n) {
    const QString socket = u"/tmp/.X11-unix/X%1"_s.arg(n);
    if (!QFile::exists(socket) && !listening.contains((socket + u'\n').toUtf8())) return u":%1"_s.arg(n);
  }
  return {};
}

// Puts an environment variable back as it was.
class EnvironmentRestorer {
 public:
  explicit EnvironmentRestorer(const char* name) : name_(name), value_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name)) {}
  ~EnvironmentRestorer() {
    if (wasSet_) {
      qputenv(name_, value_);
    } else {
      qunsetenv(name_);
    }
  }

 private:
  const char* name_;
  QByteArray value_;
  bool wasSet_;
};

class PermissionManagerSystemTest : public IsolatedEnvironment {};

TEST_F(PermissionManagerSystemTest, deepVerificationCapturesTheRealDisplay) {
  REQUIRE_TEST_SERVICE("xvfb");
  PermissionManager manager;
  EXPECT_TRUE(manager.hasScreenPermission());
  manager.setHasScreenPermission(false);

  EXPECT_EQ(verifyDeep(manager), true);

  EXPECT_TRUE(manager.hasScreenPermission());
  EXPECT_TRUE(manager.screenUnavailableReason().isEmpty());
}

TEST_F(PermissionManagerSystemTest, deepVerificationFailsOnADeadDisplay) {
  REQUIRE_TEST_SERVICE("xvfb");
  PermissionManager manager;
  ASSERT_TRUE(manager.hasScreenPermission());
  const EnvironmentRestorer restoreDisplay("DISPLAY");
  const QString dead = deadDisplay();
  ASSERT_FALSE(dead.isEmpty());
  qputenv("DISPLAY", dead.toLocal8Bit());

  EXPECT_EQ(verifyDeep(manager), false);

  EXPECT_FALSE(manager.hasScreenPermission());
  EXPECT_TRUE(manager.screenUnavailableReason().contains(dead)) << manager.screenUnavailableReason().toStdString();
}

TEST_F(PermissionManagerSystemTest, withoutADisplayTheWaylandSessionIsNamed) {
  const EnvironmentRestorer restoreDisplay("DISPLAY");
  const EnvironmentRestorer restoreWayland("WAYLAND_DISPLAY");
  qunsetenv("DISPLAY");
  qputenv("WAYLAND_DISPLAY", "wayland-0");

  PermissionManager manager;

  EXPECT_FALSE(manager.hasScreenPermission());
  EXPECT_TRUE(manager.screenUnavailableReason().contains(u"X11"_s)) << manager.screenUnavailableReason().toStdString();
  EXPECT_EQ(verifyDeep(manager), false);
}

TEST_F(PermissionManagerSystemTest, microphoneIsAllowedWhileTheSoundServerAnswers) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  PermissionManager manager;
  EXPECT_EQ(manager.micStatus(), PermissionManager::MicrophoneAuthorization::authorized);

  std::optional<bool> granted;
  manager.requestMicrophonePermission([&](bool answer) { granted = answer; });
  ASSERT_TRUE(spinUntil([&] { return granted.has_value(); }, std::chrono::seconds(10)));
  EXPECT_TRUE(*granted);
  EXPECT_EQ(manager.micStatus(), PermissionManager::MicrophoneAuthorization::authorized);
}

TEST_F(PermissionManagerSystemTest, aSoundServerThatIsNotThereDoesNotAnswer) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  EXPECT_TRUE(PulseSoundServerProbe().answers());
  EXPECT_FALSE(PulseSoundServerProbe(u"unix:"_s + root() + u"/no-such-socket"_s).answers());
}

}  // namespace
