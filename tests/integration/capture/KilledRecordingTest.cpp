// A recording killed without warning keeps a file that plays to within a few
// seconds of the kill, picture and sound, whatever was on screen and
// whatever played: a moving window with a tone, and a still screen with no
// sound at all (the sound server sending not one sample).
#include "AnimatedWindow.h"
#include "RecordingTest.h"
#include "media/MediaProbe.h"
#include "sound/PrivatePulseDaemon.h"
#include "sound/TonePlayer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// How much of its end a killed recording may lose.
constexpr double lostAtMostSeconds = 5;
constexpr int recordedSampleRate = 48'000;

// Reads the child's stdout until the line comes; false when it exits or
// stays silent first.
bool waitForLine(QProcess& process, const QByteArray& line) {
  while (process.waitForReadyRead(20'000)) {
    while (process.canReadLine()) {
      if (process.readLine().trimmed() == line) return true;
    }
  }
  return false;
}

struct Scene {
  const char* name;
  bool moving;  // a moving window and a tone, or a still screen in silence
  int killedAfterMs;
};

class KilledRecording : public RecordingTest, public ::testing::WithParamInterface<Scene> {};

}  // namespace

TEST_P(KilledRecording, leavesAFileThatPlaysToWithinSecondsOfTheKill) {
  REQUIRE_TEST_SERVICE("xvfb");
  REQUIRE_TEST_SERVICE("pulseaudio");
  const Scene scene = GetParam();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  std::unique_ptr<AnimatedWindow> window;
  std::unique_ptr<TonePlayer> tone;
  std::unique_ptr<PrivatePulseDaemon> silent;
  if (scene.moving) {
    window = std::make_unique<AnimatedWindow>(QRect(200, 150, 640, 480));
    tone = std::make_unique<TonePlayer>(440, 0.3, 30);
    ASSERT_TRUE(tone->play());
  } else {
    // An output the server has suspended sends no sample at all.
    silent = std::make_unique<PrivatePulseDaemon>();
    ASSERT_TRUE(silent->isRunning());
    ASSERT_TRUE(silent->pactl({u"suspend-sink"_s, PrivatePulseDaemon::sinkName, u"1"_s}));
    environment.insert(u"PULSE_SERVER"_s, silent->server());
    display().warpPointer(1919, 1079);
    display().sync();
  }

  const QString path = pathFor(QString::fromLatin1(scene.name) + u".mp4"_s);
  QProcess recorder;
  recorder.setProcessEnvironment(environment);
  recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QStringList arguments{path};
  if (!scene.moving) arguments << u"--silent"_s;
  recorder.start(QStringLiteral(RECORD_SCREEN_UNTIL_KILLED), arguments);
  ASSERT_TRUE(recorder.waitForStarted());
  ASSERT_TRUE(waitForLine(recorder, "recording"));
  QElapsedTimer recording;
  recording.start();
  ASSERT_FALSE(recorder.waitForFinished(scene.killedAfterMs)) << "the recorder ended by itself";
  recorder.kill();
  const double killedAfter = static_cast<double>(recording.elapsed()) / 1000;
  ASSERT_TRUE(recorder.waitForFinished());
  ASSERT_EQ(recorder.exitStatus(), QProcess::CrashExit);

  const DecodedVideo picture = decodeVideo(path);
  EXPECT_GE(picture.lastFrameTime, killedAfter - lostAtMostSeconds) << "the picture ends too early";
  const double soundSeconds = static_cast<double>(decodeAudioChannel(path, 0).size()) / recordedSampleRate;
  EXPECT_GE(soundSeconds, killedAfter - lostAtMostSeconds) << "the sound ends too early";
  if (scene.moving) {
    EXPECT_GE(picture.frames, static_cast<int>(picture.lastFrameTime * 30 * 0.8)) << "pictures are missing";
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, KilledRecording,
                         ::testing::Values(Scene{"stillAndSilentAt7s", false, 7'000},
                                           Scene{"stillAndSilentAt16s", false, 16'000},
                                           Scene{"movingWithToneAt7s", true, 7'000},
                                           Scene{"movingWithToneAt16s", true, 16'000}),
                         [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });
