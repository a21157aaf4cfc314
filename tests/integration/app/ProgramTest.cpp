// The program binary as a user runs it: what a fresh profile shows, one
// running instance per user, and the termination signal, idle and while
// recording.
#include "ProgramFixture.h"
#include "ProgramProcess.h"
#include "display/TestDisplay.h"
#include "media/MediaProbe.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class ProgramTest : public ProgramFixture {
 protected:
  std::optional<xcb_window_t> waitForTermsWindow() { return waitForWindowTitled(termsWindowTitle); }
};

TEST_F(ProgramTest, aFreshProfileShowsTheTermsAndEndsWithStatusZeroOnTerminationOrInterrupt) {
  for (const int signalNumber : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signalNumber);
    ProgramProcess program;

    ASSERT_TRUE(waitForTermsWindow()) << program.output().toStdString();

    program.sendSignal(signalNumber);
    ASSERT_TRUE(program.waitForExit(exitLimit)) << program.output().toStdString();
    EXPECT_TRUE(program.exitedNormallyWith(0)) << program.output().toStdString();
  }
}

TEST_F(ProgramTest, aSecondLaunchBringsTheRunningOneToTheFrontAndEndsWithStatusZero) {
  ProgramProcess first;
  const auto terms = waitForTermsWindow();
  ASSERT_TRUE(terms) << first.output().toStdString();
  // Another application's window covers the terms.
  TestDisplay display;
  const xcb_window_t cover = display.createWindow({0, 0, 1920, 1080}, 0x336699);
  display.sync();
  ASSERT_TRUE(windows.isAbove(cover, *terms));

  ProgramProcess second;
  ASSERT_TRUE(second.waitForExit(exitLimit)) << second.output().toStdString();
  EXPECT_TRUE(second.exitedNormallyWith(0)) << second.output().toStdString();

  // The reopen brings the terms window back over the other window.
  EXPECT_TRUE(waitUntil([&] { return windows.isAbove(*terms, cover); }, startLimit)) << first.output().toStdString();
  EXPECT_TRUE(first.isRunning());
}

TEST_F(ProgramTest, sigtermDuringARecordingFinishesTheFileAndEndsWithStatusZero) {
  if (!recordAtStart()) GTEST_SKIP() << "no scheduled minute is left today";

  ProgramProcess program;
  const QString movie = waitForNewMovie();
  ASSERT_FALSE(movie.isEmpty()) << program.output().toStdString();
  // Let the recording run for a moment, so that it has pictures and sound.
  waitUntil([] { return false; }, 2s);
  ASSERT_TRUE(program.isRunning()) << program.output().toStdString();

  program.sendSignal(SIGTERM);
  ASSERT_TRUE(program.waitForExit(exitLimit)) << program.output().toStdString();
  EXPECT_TRUE(program.exitedNormallyWith(0)) << program.output().toStdString();

  // Only a finished file has the index FFmpeg needs to read it.
  const auto probed = probeMovie(movie);
  ASSERT_TRUE(probed) << movie.toStdString();
  const ProbedStream* video = probed->first(AVMEDIA_TYPE_VIDEO);
  ASSERT_NE(video, nullptr);
  EXPECT_GT(video->packets, 0);
  EXPECT_GT(probed->duration, 0);
}

}  // namespace
