/*
 * Runs PermissionManager, built from the system services, against the test X server and sound
 * server. The screen checks cover deep verification on the live display, on a display number
 * nobody listens on, and with only a Wayland session set. The microphone checks cover permission
 * with and without an input that is not a monitor, and PulseSoundServerProbe telling a missing
 * server from a missing microphone. Tests that need xvfb or pulseaudio skip through
 * REQUIRE_TEST_SERVICE. Environment variables a test changes are put back by EnvironmentRestorer
 * when it leaves scope.
 */
#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"
#include "TestMicrophone.h"
#include "app/wiring/SystemPermissionServices.h"
#include "model/services/PermissionManager.h"
#include "platform/sound/pulse/PulseSoundServerProbe.h"
#include "platform/system/DesktopSettings.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The answer may arrive later through the event loop, so this spins for up to 10 s; with no answer
// it returns nullopt, which compares equal to neither true nor false.
std::optional<bool> verifyDeep(PermissionManager& manager) {
  std::optional<bool> answer;
  manager.verifyScreenPermissionDeep([&](bool verified) { answer = verified; });
  EXPECT_TRUE(spinUntil([&] { return answer.has_value(); }, std::chrono::seconds(10)));
  return answer;
}

// A display number no X server listens on, by socket file or abstract name.
QString deadDisplay() {
  QFile sockets(u"/proc/net/unix"_s);
  // Each line of /proc/net/unix ends in the socket's name, so searching for the path followed by a
  // newline also matches an abstract socket listed as "@/tmp/.X11-unix/X4000".
  const QByteArray listening = sockets.open(QIODevice::ReadOnly) ? sockets.readAll() : QByteArray();
  for (int n = 4000; n < 5000; ++n) {
    const QString socket = u"/tmp/.X11-unix/X%1"_s.arg(n);
    if (!QFile::exists(socket) && !listening.contains((socket + u'\n').toUtf8())) return u":%1"_s.arg(n);
  }
  // Empty when every number from 4000 to 4999 is taken; the caller asserts against that.
  return {};
}

// Puts an environment variable back as it was.
class EnvironmentRestorer {
 public:
  // wasSet_ keeps "unset" apart from "set to empty", since qgetenv returns an empty array for
  // both.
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
  PermissionManager manager(systemPermissionServices());
  EXPECT_TRUE(manager.hasScreenPermission());
  // Cleared first, so a true afterwards must come from the deep check itself.
  manager.setHasScreenPermission(false);

  EXPECT_EQ(verifyDeep(manager), true);

  EXPECT_TRUE(manager.hasScreenPermission());
  EXPECT_TRUE(manager.screenUnavailableReason().isEmpty());
}

TEST_F(PermissionManagerSystemTest, deepVerificationFailsOnADeadDisplay) {
  REQUIRE_TEST_SERVICE("xvfb");
  PermissionManager manager(systemPermissionServices());
  ASSERT_TRUE(manager.hasScreenPermission());
  const EnvironmentRestorer restoreDisplay("DISPLAY");
  const QString dead = deadDisplay();
  ASSERT_FALSE(dead.isEmpty());
  // DISPLAY is changed after the manager is built; the test expects the deep check to fail and its
  // reason to name this display.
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

  PermissionManager manager(systemPermissionServices());

  // The constructor alone must report the missing permission and name X11.
  EXPECT_FALSE(manager.hasScreenPermission());
  EXPECT_TRUE(manager.screenUnavailableReason().contains(u"X11"_s)) << manager.screenUnavailableReason().toStdString();
  EXPECT_EQ(verifyDeep(manager), false);
}

// The test server's only input is the monitor of its output: no voice to
// record until a microphone is plugged in.
TEST_F(PermissionManagerSystemTest, microphoneIsReadyOnlyWithAnInputThatIsNoMonitor) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  const auto request = [](PermissionManager& manager) {
    std::optional<bool> granted;
    manager.requestMicrophonePermission([&](bool answer) { granted = answer; });
    EXPECT_TRUE(spinUntil([&] { return granted.has_value(); }, std::chrono::seconds(10)));
    return granted.value_or(false);
  };
  // A refusal opens the sound settings: none of the machine's may start here.
  struct NoDesktopSettings : DesktopSettings {
    bool open(Panel) override { return false; }
  };
  PermissionServices services = systemPermissionServices();
  // The refused request below would otherwise open the machine's sound settings.
  services.settings = std::make_shared<NoDesktopSettings>();
  PermissionManager manager(services);
  EXPECT_EQ(manager.micStatus(), PermissionManager::MicrophoneAuthorization::denied);
  EXPECT_FALSE(manager.microphoneUnavailableReason().isEmpty());
  EXPECT_FALSE(request(manager));

  TestMicrophone microphone(u"permission_mic"_s);
  ASSERT_TRUE(microphone.isPlugged());
  // The same manager is asked again after the microphone is plugged, and is expected to grant it
  // and clear the reason.
  EXPECT_TRUE(request(manager));
  EXPECT_EQ(manager.micStatus(), PermissionManager::MicrophoneAuthorization::authorized);
  EXPECT_TRUE(manager.microphoneUnavailableReason().isEmpty());
}

TEST_F(PermissionManagerSystemTest, theProbeTellsAMissingServerFromAMissingMicrophone) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  EXPECT_EQ(PulseSoundServerProbe().voiceInput(), VoiceInput::noMicrophone);
  // A socket path under the test root that does not exist stands for an unreachable server.
  EXPECT_EQ(PulseSoundServerProbe(u"unix:"_s + root() + u"/no-such-socket"_s).voiceInput(), VoiceInput::noServer);
  TestMicrophone microphone(u"probe_mic"_s);
  ASSERT_TRUE(microphone.isPlugged());
  EXPECT_EQ(PulseSoundServerProbe().voiceInput(), VoiceInput::available);
}

}  // namespace
