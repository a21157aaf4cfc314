// The program binary as a user runs it: what a fresh profile shows, one
// running instance per user, and the termination signal, idle and while
// recording.
#include "ProgramFixture.h"
#include "ProgramProcess.h"
#include "display/TestDisplay.h"
#include "media/MediaProbe.h"

#include "core/ScheduleSlot.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString termsWindowTitle = AppBrand::fullName + u" — Terms of Use & Copyright Notice"_s;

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

// A slot of today's timetable that is running now, so the armed scheduler
// starts a recording as soon as the program has started.
ScheduleSlot slotRunningNow() {
  const QTime now = QTime::currentTime();
  const int minute = now.hour() * 60 + now.minute();
  ScheduleSlot slot;
  slot.title = u"Signal test"_s;
  slot.startHour = std::max(minute - 1, 0) / 60;
  slot.startMinute = std::max(minute - 1, 0) % 60;
  slot.endHour = std::min(minute + 30, 24 * 60 - 1) / 60;
  slot.endMinute = std::min(minute + 30, 24 * 60 - 1) % 60;
  return slot;
}

QStringList moviesIn(const QString& folder) {
  QStringList found;
  for (const QFileInfo& file : QDir(folder).entryInfoList({u"*.mp4"_s}, QDir::Files)) found << file.filePath();
  return found;
}

TEST_F(ProgramTest, sigtermDuringARecordingFinishesTheFileAndEndsWithStatusZero) {
  const ScheduleSlot slot = slotRunningNow();
  if (slot.endTotalMinutes() <= QTime::currentTime().hour() * 60 + QTime::currentTime().minute()) {
    GTEST_SKIP() << "no scheduled minute is left today";
  }
  const QString saveFolder = root() + u"/recordings"_s;
  writeSettings([&](SettingsStore& settings) {
    settings.setBool(u"Brivora.eulaAccepted.v2"_s, true);
    settings.setString(u"Brivora.saveDirPath.v1"_s, saveFolder);
    settings.setData(u"Brivora.scheduleSlots.v1"_s, encodeScheduleSlots({slot}));
    settings.setBool(u"Brivora.isScheduleArmed"_s, true);
  });

  ProgramProcess program;
  QString movie;
  ASSERT_TRUE(waitUntil(
      [&] {
        const QStringList found = moviesIn(saveFolder);
        if (!found.isEmpty()) movie = found.first();
        return !movie.isEmpty();
      },
      startLimit))
      << program.output().toStdString();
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
