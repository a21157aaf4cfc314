/*
 * Drives PulseSpeakerVolume through SystemSpeakerVolumeController against a PrivatePulseDaemon
 * that each test starts for itself, then checks the sink with pactl. The first group covers
 * setting and reading back a level, muting at zero, keeping the channel balance and having no
 * output. The second group points the speaker at a server that never answers, and at one that does
 * not exist. In both cases reads must give 0.5 and both calls must return well within a second.
 */
#include "IsolatedEnvironment.h"
#include "PrivatePulseDaemon.h"

#include "audio/SystemSpeakerVolumeController.h"
#include "platform/sound/pulse/PulseSpeakerVolume.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <numeric>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Each test changes the output of a server of its own: the shared test
// server's output is what the system audio tests record.
struct SpeakerVolumePulse : ::testing::Test {
  void SetUp() override {
    REQUIRE_TEST_SERVICE("pulseaudio");
    ASSERT_TRUE(daemon.isRunning());
  }

  // The output's channel volumes as the server reports them, 1 = 100 %.
  std::vector<double> channelVolumes() const {
    QString answer;
    // A failed pactl gives no channels, which averageVolume turns into -1.
    if (!daemon.pactl({QStringLiteral("get-sink-volume"), PrivatePulseDaemon::sinkName}, &answer)) return {};
    // "Volume: front-left: 32768 /  50% / -18.06 dB,   front-right: ..."
    std::vector<double> volumes;
    // Captures the raw value before each "/": in "front-left: 32768 /  50%" it takes 32768, and
    // 32768 / 65536 = 0.5. The "Volume: front-left" part has no digits after its colon, so it does
    // not match.
    static const QRegularExpression raw(QStringLiteral(R"(:\s*(\d+)\s*/)"));
    for (const QRegularExpressionMatch& match : raw.globalMatch(answer))
      volumes.push_back(match.captured(1).toDouble() / 65536.0);
    return volumes;
  }
  double averageVolume() const {
    const std::vector<double> volumes = channelVolumes();
    // The mean over the channels, or -1 when none were read, so any EXPECT_NEAR against a level
    // fails.
    return volumes.empty() ? -1 : std::accumulate(volumes.begin(), volumes.end(), 0.0) / volumes.size();
  }
  bool muted() const {
    QString answer;
    // A failed pactl counts as not muted, and the answer must be exactly "Mute: yes".
    return daemon.pactl({QStringLiteral("get-sink-mute"), PrivatePulseDaemon::sinkName}, &answer) &&
           answer == QStringLiteral("Mute: yes");
  }

  // Declaration order is construction order: speaker needs daemon.server(), and controller holds
  // speaker, so these three must stay in this order.
  PrivatePulseDaemon daemon;
  PulseSpeakerVolume speaker{daemon.server()};
  SystemSpeakerVolumeController controller{speaker};
};

TEST_F(SpeakerVolumePulse, setsTheDefaultOutputsVolumeAndReadsItBack) {
  controller.setVolume(0.5f);

  EXPECT_NEAR(averageVolume(), 0.5, 0.01);
  EXPECT_FALSE(muted());
  EXPECT_NEAR(controller.getVolume(), 0.5f, 0.01f);
}

TEST_F(SpeakerVolumePulse, zeroMutesAndKeepsTheVolumeUntilAVolumeUnmutes) {
  controller.setVolume(0.7f);

  // Zero mutes the sink instead of setting its level, so the sink keeps 0.7 while the controller
  // reports 0.
  controller.setVolume(0.0f);

  EXPECT_TRUE(muted());
  EXPECT_NEAR(averageVolume(), 0.7, 0.01);
  EXPECT_EQ(controller.getVolume(), 0.0f);

  controller.setVolume(0.3f);

  // Any nonzero level unmutes again.
  EXPECT_FALSE(muted());
  EXPECT_NEAR(controller.getVolume(), 0.3f, 0.01f);
}

TEST_F(SpeakerVolumePulse, keepsTheBalanceBetweenTheChannels) {
  // Channels at 40 % and 80 %. The controller reads their mean, 0.6.
  ASSERT_TRUE(daemon.pactl(
      {QStringLiteral("set-sink-volume"), PrivatePulseDaemon::sinkName, QStringLiteral("40%"), QStringLiteral("80%")}));
  EXPECT_NEAR(controller.getVolume(), 0.6f, 0.01f);

  // 0.3 against the mean of 0.6 scales each channel by one half, giving 0.2 and 0.4, so the 1:2
  // ratio is kept.
  controller.setVolume(0.3f);

  const std::vector<double> volumes = channelVolumes();
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_NEAR(volumes[0], 0.2, 0.01);
  EXPECT_NEAR(volumes[1], 0.4, 0.01);
}

TEST_F(SpeakerVolumePulse, readsAsHalfAndSetsNothingWithoutAnOutput) {
  // Unloading the null sink leaves the server with no output, and the reads below fall back to
  // 0.5.
  ASSERT_TRUE(daemon.pactl({QStringLiteral("unload-module"), QStringLiteral("module-null-sink")}));

  EXPECT_EQ(controller.getVolume(), 0.5f);
  controller.setVolume(0.2f);
  EXPECT_EQ(controller.getVolume(), 0.5f);
}

// A socket that takes connections and never says a word, like a server that
// has hung.
class SilentServer {
 public:
  SilentServer() : socket_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(dir_.filePath(QStringLiteral("native")));
    // The address is zero-filled and at most size - 1 bytes are copied, so sun_path stays
    // null-terminated.
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    // With a listen backlog, connections complete without an accept, but no byte is ever sent
    // back.
    listening_ = socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(socket_, 8) == 0;
  }
  ~SilentServer() {
    if (socket_ >= 0) ::close(socket_);
  }

  bool isListening() const { return listening_; }
  // The same socket file that the constructor binds, in the "unix:" form that PulseSpeakerVolume
  // takes.
  QString address() const { return QStringLiteral("unix:") + dir_.filePath(QStringLiteral("native")); }

 private:
  QTemporaryDir dir_;
  const int socket_;
  bool listening_ = false;
};

TEST(SpeakerVolumeWithoutServer, givesUpOnAServerThatHangsWellWithinASecond) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  SilentServer server;
  ASSERT_TRUE(server.isListening());
  PulseSpeakerVolume speaker(server.address());
  SystemSpeakerVolumeController controller(speaker);

  auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(controller.getVolume(), 0.5f);
  // Each call has its own 700 ms bound, so neither may wait out a long timeout.
  EXPECT_LT(std::chrono::steady_clock::now() - before, 700ms);

  before = std::chrono::steady_clock::now();
  controller.setVolume(0.8f);
  EXPECT_LT(std::chrono::steady_clock::now() - before, 700ms);
}

TEST(SpeakerVolumeWithoutServer, readsAsHalfAndSetsNothingPromptly) {
  REQUIRE_TEST_SERVICE("pulseaudio");
  // A path that does not exist, so connecting fails at once. Both calls together must finish
  // within 500 ms.
  PulseSpeakerVolume speaker(QStringLiteral("unix:/nonexistent/brivora-pulse/native"));
  SystemSpeakerVolumeController controller(speaker);
  const auto before = std::chrono::steady_clock::now();

  EXPECT_EQ(controller.getVolume(), 0.5f);
  controller.setVolume(0.8f);

  EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms);
}

}  // namespace
