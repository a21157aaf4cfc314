// The disk fills up while the model records through the real FFmpeg writer:
// the session ends by itself, the user is told where the recording is kept,
// and that file plays up to about where writing failed.
#include "IsolatedEnvironment.h"
#include "capture/AnimatedWindow.h"
#include "media/MediaProbe.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr int recorderLimitMs = 90'000;
// Fragments are cut at key frames, one every two seconds: what plays ends
// within one fragment of the moment the disk filled up, before it (the last
// complete fragment) or after it (the part of the next that got written).
constexpr double fragmentSeconds = 2.0;
constexpr double tolerance = 0.5;

struct RecorderReport {
  std::optional<double> limitedAfter;
  QString toast;
  QString file;
};

RecorderReport readReport(QProcess& recorder) {
  RecorderReport report;
  while (recorder.canReadLine()) {
    const QString line = QString::fromUtf8(recorder.readLine()).chopped(1);
    if (line.startsWith(u"limited "_s)) report.limitedAfter = line.mid(8).toDouble();
    if (line.startsWith(u"toast "_s)) report.toast = line.mid(6);
    if (line.startsWith(u"file "_s)) report.file = line.mid(5);
  }
  return report;
}

class DiskFull : public IsolatedEnvironment {};

TEST_F(DiskFull, theSessionEndsWithTheMessageAndTheFilePlaysToAboutWhereWritingFailed) {
  REQUIRE_TEST_SERVICE("xvfb");
  REQUIRE_TEST_SERVICE("pulseaudio");
  AnimatedWindow window({200, 150, 640, 480});
  QProcess recorder;
  recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  recorder.start(QStringLiteral(RECORD_UNTIL_DISK_FULL), {root() + u"/Recordings"_s});
  ASSERT_TRUE(recorder.waitForStarted());
  ASSERT_TRUE(recorder.waitForFinished(recorderLimitMs));
  ASSERT_EQ(recorder.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(recorder.exitCode(), 0);

  const RecorderReport report = readReport(recorder);
  ASSERT_TRUE(report.limitedAfter);
  ASSERT_FALSE(report.file.isEmpty());
  // The folder's disk is not full, only the file is held back: the cause is
  // the writer's own.
  const QString expected = u"⚠️ The recording stopped: its file could not be written any more (cannot write to "_s +
                           report.file + u" (File too large)). What was recorded until then is kept in “"_s +
                           QFileInfo(report.file).fileName() + u"”."_s;
  EXPECT_EQ(report.toast.toStdString(), expected.toStdString());

  ASSERT_TRUE(QFileInfo::exists(report.file));
  const std::optional<ProbedMovie> probed = probeMovie(report.file);
  ASSERT_TRUE(probed) << "FFmpeg cannot open what was kept";
  const DecodedVideo decoded = decodeVideo(report.file);
  SCOPED_TRACE("limited after " + std::to_string(*report.limitedAfter) + " s; decoded " +
               std::to_string(decoded.frames) + " frames to " + std::to_string(decoded.lastFrameTime) + " s");
  EXPECT_GE(decoded.lastFrameTime, *report.limitedAfter - fragmentSeconds - tolerance);
  EXPECT_LE(decoded.lastFrameTime, *report.limitedAfter + fragmentSeconds + tolerance);
  EXPECT_GE(decoded.frames, static_cast<int>((*report.limitedAfter - fragmentSeconds) * 30 * 0.5));
}

}  // namespace
