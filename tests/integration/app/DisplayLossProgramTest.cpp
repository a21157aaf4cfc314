// The program on an X server of the test's own that dies under it, idle and
// while recording: the program finishes the recording, says on stderr that
// the display server is gone (and where the file is), and ends by itself
// with status 1, never by a crash.
#include "ProgramFixture.h"
#include "ProgramProcess.h"
#include "capture/AnimatedWindow.h"
#include "display/PrivateXServer.h"
#include "media/MediaProbe.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString displayLost = u"The connection to the display server was lost"_s;
constexpr int exitStatusDisplayLost = 1;
// The program gives a file 60 s to be finished; a busy machine needs a
// margin beyond.
constexpr std::chrono::milliseconds finishLimit{90'000};
// Recorded for a while before the loss, so that a file that lost more than
// the tolerance of it stands out.
constexpr double recordedBeforeLoss = 7.0;
constexpr double lengthTolerance = 5.0;

class DisplayLossProgramTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(server.isRunning()) << "Xvfb did not start";
  }

  PrivateXServer server;
};

TEST_F(DisplayLossProgramTest, idleTheProgramSaysTheDisplayServerIsGoneAndEndsWithStatusOne) {
  DisplayWindows privateWindows(server.display());
  ProgramProcess program(server.display());
  ASSERT_TRUE(waitUntil([&] { return privateWindows.viewableWindowTitled(termsWindowTitle).has_value(); },
                        startLimit))
      << program.output().toStdString();

  server.kill();

  ASSERT_TRUE(program.waitForExit(exitLimit)) << program.output().toStdString();
  EXPECT_TRUE(program.exitedNormallyWith(exitStatusDisplayLost)) << program.output().toStdString();
  const QString errors = program.errorOutput();
  EXPECT_TRUE(errors.contains(displayLost)) << errors.toStdString();
  EXPECT_FALSE(errors.contains(u"The recording"_s)) << errors.toStdString();
}

TEST_F(DisplayLossProgramTest, aRecordingIsFinishedUpToTheLossAndNamedAndTheProgramEndsWithStatusOne) {
  if (!recordAtStart()) GTEST_SKIP() << "no scheduled minute is left today";
  // Over the whole screen, so the recorded area keeps changing wherever it is.
  AnimatedWindow window({0, 0, 1920, 1080}, server.display());
  ProgramProcess program(server.display());
  const QString movie = waitForNewMovie();
  ASSERT_FALSE(movie.isEmpty()) << program.output().toStdString();
  QElapsedTimer recording;
  recording.start();
  // The file stays empty until its first fragment is cut: pictures flow.
  ASSERT_TRUE(waitUntil([&] { return QFileInfo(movie).size() > 0; }, startLimit)) << program.output().toStdString();
  waitUntil([&] { return recording.elapsed() >= recordedBeforeLoss * 1000; }, 20s);
  ASSERT_TRUE(program.isRunning()) << program.output().toStdString();

  server.kill();
  const double killedAfter = static_cast<double>(recording.elapsed()) / 1000;

  ASSERT_TRUE(program.waitForExit(finishLimit)) << program.output().toStdString();
  EXPECT_TRUE(program.exitedNormallyWith(exitStatusDisplayLost)) << program.output().toStdString();
  const QString errors = program.errorOutput();
  EXPECT_TRUE(errors.contains(displayLost)) << errors.toStdString();
  EXPECT_TRUE(errors.contains(u"The recording was saved: "_s + movie)) << errors.toStdString();

  // Finished, not cut off: the fragments were joined into a plain file.
  const std::vector<std::string> boxes = topLevelBoxes(movie);
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "moof"), 0);
  const std::optional<ProbedMovie> probed = probeMovie(movie);
  ASSERT_TRUE(probed) << movie.toStdString();
  EXPECT_NEAR(probed->duration, killedAfter, lengthTolerance) << "the file ends where the display server died";
  const DecodedVideo decoded = decodeVideo(movie);
  EXPECT_NEAR(decoded.lastFrameTime, probed->duration, 0.5) << "FFmpeg reads it to its end";
}

}  // namespace
