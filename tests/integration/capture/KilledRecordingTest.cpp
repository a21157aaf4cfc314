#include "AnimatedWindow.h"
#include "RecordingTest.h"
#include "media/MediaProbe.h"

#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

constexpr int killedAfterMs = 12'000;
// Movie fragments end every five seconds: at least the first one is whole.
constexpr double playableSeconds = 5;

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

}  // namespace

TEST_F(RecordingTest, aKilledRecordingLeavesAFileThatPlaysUpToItsLastFragment) {
  REQUIRE_TEST_SERVICE("xvfb");
  REQUIRE_TEST_SERVICE("pulseaudio");
  // Something on screen that moves, so every captured frame is a new one.
  AnimatedWindow window({200, 150, 640, 480});
  const QString path = pathFor(u"killed.mp4"_s);
  QProcess recorder;
  recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  recorder.start(QStringLiteral(RECORD_SCREEN_UNTIL_KILLED), {path});
  ASSERT_TRUE(recorder.waitForStarted());
  ASSERT_TRUE(waitForLine(recorder, "recording"));
  ASSERT_FALSE(recorder.waitForFinished(killedAfterMs)) << "the recorder ended by itself";
  recorder.kill();
  ASSERT_TRUE(recorder.waitForFinished());
  ASSERT_EQ(recorder.exitStatus(), QProcess::CrashExit);

  const DecodedVideo decoded = decodeVideo(path);
  EXPECT_GE(decoded.lastFrameTime, playableSeconds);
  EXPECT_GE(decoded.frames, static_cast<int>(playableSeconds * 30 * 0.8));
}
