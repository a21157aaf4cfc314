// A termination signal while the model records: the file is finished, also
// when a second signal comes while it is being finished, and the process
// then exits with status 0.
#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"
#include "capture/AnimatedWindow.h"
#include "media/MediaProbe.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

constexpr int lineLimitMs = 40'000;
// The file is written in fragments cut at key frames (every two seconds
// here, at most five). Signalled this long after the first one landed, the
// signal falls inside a later fragment: a file cut off instead of finished
// would end more than a second before it.
constexpr int recordedPastFirstFragmentMs = 3'200;
constexpr int finishLimitMs = 90'000;
constexpr double lengthTolerance = 0.5;

// The path after "recording " on the child's stdout; empty when it exits or
// stays silent first.
QString announcedFile(QProcess& process) {
  while (process.waitForReadyRead(lineLimitMs)) {
    while (process.canReadLine()) {
      const QString line = QString::fromLocal8Bit(process.readLine()).trimmed();
      if (line.startsWith(u"recording "_s)) return line.mid(10);
    }
  }
  return {};
}

// Until the first fragment lands behind the header written at the start.
bool waitUntilFileGrows(const QString& path) {
  const qint64 header = QFileInfo(path).size();
  return spinUntil([&] { return QFileInfo(path).size() > header; }, std::chrono::milliseconds(lineLimitMs));
}

class EmergencyFinalize : public IsolatedEnvironment {};

TEST_F(EmergencyFinalize, aSignalledRecordingLeavesAFinishedFileEvenWhenSignalledAgain) {
  REQUIRE_TEST_SERVICE("xvfb");
  REQUIRE_TEST_SERVICE("pulseaudio");
  AnimatedWindow window({200, 150, 640, 480});
  QProcess recorder;
  recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  recorder.start(QStringLiteral(RECORD_UNTIL_SIGNALLED), {root() + u"/Recordings"_s});
  ASSERT_TRUE(recorder.waitForStarted());
  const QString path = announcedFile(recorder);
  ASSERT_FALSE(path.isEmpty()) << "the recorder did not start recording";
  QElapsedTimer recording;
  recording.start();
  ASSERT_TRUE(waitUntilFileGrows(path));
  ASSERT_FALSE(recorder.waitForFinished(recordedPastFirstFragmentMs)) << "the recorder ended by itself";

  const auto pid = static_cast<pid_t>(recorder.processId());
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  const double signalledAfter = static_cast<double>(recording.elapsed()) / 1000;
  // While the file is being finished.
  ASSERT_FALSE(recorder.waitForFinished(20)) << "finished at once: the second signal would test nothing";
  ASSERT_EQ(kill(pid, SIGTERM), 0);

  ASSERT_TRUE(recorder.waitForFinished(finishLimitMs));
  EXPECT_EQ(recorder.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(recorder.exitCode(), 0);

  const std::optional<ProbedMovie> probed = probeMovie(path);
  ASSERT_TRUE(probed);
  EXPECT_GE(probed->duration, signalledAfter - lengthTolerance) << "the file ends before the signal";
  const DecodedVideo decoded = decodeVideo(path);
  EXPECT_NEAR(decoded.lastFrameTime, probed->duration, lengthTolerance) << "FFmpeg reads it to its end";
  EXPECT_GE(decoded.frames, static_cast<int>(signalledAfter * 30 * 0.8));
}

}  // namespace
