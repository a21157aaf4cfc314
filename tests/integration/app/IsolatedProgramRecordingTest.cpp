// The program recording a picked window whose application the user listens
// to at 15 %, as a user sets it on the control bar's mixer (the application
// is then recorded at full level through a private output of its own), on a
// machine loaded three times over its cores, beside another application.
// The file must lose nothing of the listened-down application that its
// private output delivered, and nothing at all of the other one.
#include "BusyMachine.h"
#include "KeyPressClient.h"
#include "ProgramFixture.h"
#include "ProgramKeys.h"
#include "ProgramProcess.h"
#include "WorkspaceWindows.h"
#include "display/TestDisplay.h"
#include "media/MediaProbe.h"
#include "sound/IsolationScene.h"
#include "sound/OutputMonitor.h"
#include "sound/PrivatePulseDaemon.h"
#include "sound/ServerView.h"
#include "sound/ToneContinuity.h"
#include "sound/TonePlayer.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using namespace IsolationScene;

constexpr int sampleRate = 48'000;
const QRect windowRect(640, 300, 640, 480);

class IsolatedProgramRecording : public ProgramFixture {
 protected:
  WorkspaceWindows workspace{windows};
};

}  // namespace

TEST_F(IsolatedProgramRecording, aListenedDownApplicationLosesNothingInTheFileOnALoadedMachine) {
  acceptTermsAndSaveToFolder();
  // Isolating changes the sound server, which the other tests must not see.
  PrivatePulseDaemon daemon;
  ASSERT_TRUE(daemon.isRunning());
  const QByteArray sharedServer = qgetenv("PULSE_SERVER");
  qputenv("PULSE_SERVER", daemon.server().toUtf8());
  const auto restoreServer = qScopeGuard([&] { qputenv("PULSE_SERVER", sharedServer); });

  TonePlayer isolatedTone(isolatedFrequency, isolatedAmplitude, 90);
  TonePlayer otherTone(otherFrequency, otherAmplitude, 90);
  ASSERT_TRUE(isolatedTone.play(daemon.server()));
  ASSERT_TRUE(otherTone.play(daemon.server()));
  TestDisplay display;
  const xcb_window_t window = display.createWindow(windowRect, 0x305070);
  display.describe(window, u"Lecture"_s, u"Player"_s, u"player"_s, static_cast<int32_t>(isolatedTone.processID()));
  display.sync();

  ProgramProcess program;
  std::optional<xcb_window_t> bar;
  ASSERT_TRUE(waitUntil([&] { return (bar = workspace.controlBar()).has_value(); }, startLimit))
      << program.output().toStdString();
  const std::optional<QString> failure = pickWindow(windows.rootRectOf(*bar), windowRect.center());
  ASSERT_FALSE(failure) << failure->toStdString();
  ASSERT_TRUE(clickAt(ControlBarPlaces::on(windows.rootRectOf(*bar), ControlBarPlaces::mixerButton)));
  // The drawer opens within a moment; the bar's window keeps its bottom.
  waitUntil([] { return false; }, 1s);
  ASSERT_TRUE(clickAt(ControlBarPlaces::on(windows.rootRectOf(*bar), ControlBarPlaces::listeningAt15Percent)));
  const ServerView server(daemon);
  const auto isolatedPID = static_cast<int32_t>(isolatedTone.processID());
  ASSERT_TRUE(waitUntil([&] { return server.sinkOf(isolatedPID) == isolatedSink; }, startLimit))
      << "the application was not isolated; " << program.output().toStdString();
  OutputMonitor sink(daemon.server(), isolatedSink);
  ASSERT_TRUE(sink.isRecording());

  BusyMachine busy(BusyMachine::threeTimesTheCores(root(), 40s));
  ASSERT_GT(busy.processCount(), 0u);
  waitUntil([] { return false; }, 3s);
  KeyPressClient focused;
  ASSERT_TRUE(focused.isReady());
  const size_t sinkFrom = sink.frames();
  ASSERT_TRUE(typeDefaultShortcut(ShortcutAction::toggleRecord));
  const QString movie = waitForNewMovie();
  ASSERT_FALSE(movie.isEmpty()) << program.output().toStdString();
  waitUntil([] { return false; }, 12s);
  const double load = BusyMachine::loadAverage();
  ASSERT_TRUE(typeDefaultShortcut(ShortcutAction::toggleRecord));
  const std::vector<float> atTheSink = sink.leftChannel(sinkFrom);
  ASSERT_TRUE(waitForFinishedMovie(movie)) << program.output().toStdString();

  const std::vector<float> left = decodeAudioChannel(movie, 0);
  const auto edge = static_cast<size_t>(edgeSeconds * sampleRate);
  ASSERT_GT(left.size(), 4 * edge);
  const ToneContinuity inTheFile = ToneContinuity::of(std::span(left).subspan(edge, left.size() - 2 * edge),
                                                      {isolatedFrequency, otherFrequency}, isolatedAmplitude);
  const ToneContinuity delivered = ToneContinuity::of(atTheSink, {isolatedFrequency}, isolatedAmplitude);
  const std::string described = "load " + std::to_string(load) + "; in the file: " + inTheFile.described() +
                                "; at the private output: " + delivered.described();
  std::cout << described << "\n";
  RecordProperty("loadAverage", std::to_string(load));
  ASSERT_EQ(inTheFile.tones.size(), 2u);
  // At full level: the listening volume changes only what is heard.
  EXPECT_NEAR(inTheFile.tones[0].typicalAmplitude, isolatedAmplitude, 0.1 * isolatedAmplitude) << described;
  EXPECT_NEAR(inTheFile.tones[1].typicalAmplitude, otherAmplitude, 0.1 * otherAmplitude) << described;
  EXPECT_LE(inTheFile.tones[0].phaseJumps, delivered.breaks()) << described;
  EXPECT_LE(inTheFile.dropouts, delivered.breaks()) << described;
  EXPECT_EQ(inTheFile.tones[1].phaseJumps, 0) << described;
}
