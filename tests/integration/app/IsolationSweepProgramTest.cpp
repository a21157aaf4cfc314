// A run killed while it isolates an application leaves that application on
// our private output; the program's next start puts it back as it was.
#include "ProgramFixture.h"
#include "ProgramProcess.h"
#include "display/TestDisplay.h"
#include "sound/PrivatePulseDaemon.h"
#include "sound/ServerView.h"
#include "sound/TonePlayer.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString realOutput = PrivatePulseDaemon::sinkName;
const QRect windowRect(200, 200, 400, 300);
// Building waits for a new private sink to deliver, up to 3 s.
constexpr auto isolationLimit = 20s;

// Every test here runs against a private sound server: SetUp points PULSE_SERVER at it, so the
// tone player and the program connect there and the shared server never sees an isolation left
// behind.
class IsolationSweepProgramTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    // A skipped base leaves previousServer empty, so TearDown restores nothing.
    if (IsSkipped()) return;
    ASSERT_TRUE(daemon.isRunning());
    previousServer = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", daemon.server().toUtf8());
  }
  void TearDown() override {
    // Writes back the value read in SetUp, only when SetUp got that far.
    if (previousServer) qputenv("PULSE_SERVER", *previousServer);
    ProgramFixture::TearDown();
  }

  // Declared before server, so it is constructed first and destroyed last.
  PrivatePulseDaemon daemon;
  ServerView server{daemon};
  std::optional<QByteArray> previousServer;  // set while ours is in the environment
};

TEST_F(IsolationSweepProgramTest, aRunKilledWhileIsolatingIsUndoneAtTheNextStart) {
  TonePlayer tone(440, 0.3, 60);
  ASSERT_TRUE(tone.play(daemon.server()));
  const auto pid = static_cast<int32_t>(tone.processID());
  ASSERT_TRUE(waitUntil([&] { return server.streamOf(pid).has_value(); }, 5s));
  // Volumes other than the defaults (stream 60 %, output 70 %) let the checks below tell a
  // restored setting from a fresh one.
  ASSERT_TRUE(daemon.pactl({u"set-sink-input-volume"_s, QString::number(server.streamOf(pid)->index), u"60%"_s}));
  ASSERT_TRUE(daemon.pactl({u"set-sink-volume"_s, realOutput, u"70%"_s}));
  TestDisplay display;
  const xcb_window_t window = display.createWindow(windowRect, 0x305070);
  display.describe(window, u"Lecture"_s, u"Player"_s, u"player"_s, pid);
  display.warpPointer(windowRect.center().x(), windowRect.center().y());
  display.sync();

  QProcess isolating;
  isolating.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // The helper prints "isolating" before it starts to move the stream, which the next two lines
  // wait for.
  isolating.start(QStringLiteral(ISOLATE_UNTIL_KILLED), {root() + u"/killed"_s});
  ASSERT_TRUE(isolating.waitForReadyRead(static_cast<int>(std::chrono::milliseconds(startLimit).count())));
  ASSERT_EQ(isolating.readLine().trimmed(), QByteArray("isolating"));
  ASSERT_TRUE(waitUntil([&] { return server.sinkOf(pid) == u"brivora_isolated"_s; }, isolationLimit));
  // QProcess::kill sends SIGKILL on Unix, so the helper cannot undo anything; the next two
  // assertions confirm the stream and our modules are left behind.
  isolating.kill();
  isolating.waitForFinished();
  ASSERT_EQ(server.sinkOf(pid), u"brivora_isolated"_s);
  ASSERT_FALSE(server.ourModules().isEmpty());

  ProgramProcess program;
  // The program's start alone must sweep up: every module of ours unloaded, then the stream back
  // on the real output with its volume, and the output's volume, mute and default status as set
  // above.
  EXPECT_TRUE(waitUntil([&] { return server.ourModules().isEmpty(); }, startLimit))
      << server.ourModules().join(u'\n').toStdString() << program.output().toStdString();
  const std::optional<ServerView::Stream> stream = server.streamOf(pid);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->sink, realOutput);
  EXPECT_EQ(stream->volumePercent, 60);
  const ServerView::Volume output = server.volumeOf(realOutput);
  EXPECT_EQ(output.percent, 70);
  EXPECT_FALSE(output.muted);
  EXPECT_EQ(server.defaultSink(), realOutput);

  // The program is ended normally, so only the sweep at start is under test.
  program.sendSignal(SIGTERM);
  EXPECT_TRUE(program.waitForExit(exitLimit)) << program.output().toStdString();
}

}  // namespace
