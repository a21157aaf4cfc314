// The program killed without warning while it records, as a user starts it:
// a fresh profile with the default settings (the centred area, system sound
// on, microphone off), the recording started by its shortcut while another
// application has the focus, the sound server running. The file must play
// picture and sound to within a few seconds of the kill, both for a moving
// window with a tone and for a still screen while nothing plays at all, in
// each capture mode: the area, the full screen chosen on the control bar,
// and a window picked there.
#include "KeyPressClient.h"
#include "ProgramFixture.h"
#include "ProgramKeys.h"
#include "ProgramProcess.h"
#include "WorkspaceWindows.h"
#include "capture/AnimatedWindow.h"
#include "display/TestDisplay.h"
#include "media/MediaProbe.h"
#include "sound/PrivatePulseDaemon.h"
#include "sound/TonePlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// How much of its end a killed recording may lose.
constexpr double lostAtMostSeconds = 5;
constexpr int recordedSampleRate = 48'000;

enum class Mode { area, fullScreen, window };

struct Scene {
  const char* name;
  Mode mode;
  bool moving;  // a moving window inside the area and a tone, or a still window in silence
  int killedAfterMs;  // from the shortcut
};

// Inside the default area, the 1280×720 centred on the 1920×1080 screen.
const QRect windowRect(640, 300, 640, 480);

QSize pictureSizeIn(Mode mode) {
  switch (mode) {
    case Mode::area:
      return {1280, 720};
    case Mode::fullScreen:
      return {1920, 1080};
    case Mode::window:
      return windowRect.size();
  }
  return {};
}

class KilledProgramRecording : public ProgramFixture, public ::testing::WithParamInterface<Scene> {
 protected:
  // As a user chooses it: a click on its chip, and for a window a click on
  // the window while the program waits for one.
  void chooseMode(Mode mode, const QRect& bar) {
    if (mode == Mode::fullScreen) ASSERT_TRUE(clickAt(ControlBarPlaces::on(bar, ControlBarPlaces::fullScreenChip)));
    if (mode != Mode::window) return;
    const std::optional<QString> failure = pickWindow(bar, windowRect.center());
    ASSERT_FALSE(failure) << failure->toStdString();
  }

  WorkspaceWindows workspace{windows};
};

}  // namespace

TEST_P(KilledProgramRecording, leavesAFileThatPlaysPictureAndSoundToWithinSecondsOfTheKill) {
  const Scene scene = GetParam();
  acceptTermsAndSaveToFolder();
  // A picked window's application is isolated on the sound server once the
  // user listens to it below full level, and a kill leaves it so: that must
  // never reach the server the other tests share.
  std::unique_ptr<PrivatePulseDaemon> ownServer;
  std::optional<QByteArray> sharedServer;
  if (scene.mode == Mode::window) {
    ownServer = std::make_unique<PrivatePulseDaemon>();
    ASSERT_TRUE(ownServer->isRunning());
    sharedServer = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", ownServer->server().toUtf8());
  }
  const auto restoreServer = qScopeGuard([&] {
    if (sharedServer) qputenv("PULSE_SERVER", *sharedServer);
  });
  TestDisplay display;
  std::unique_ptr<AnimatedWindow> moving;
  xcb_window_t window = 0;
  std::unique_ptr<TonePlayer> tone;
  auto soundingPID = static_cast<int32_t>(QCoreApplication::applicationPid());
  if (scene.moving) {
    moving = std::make_unique<AnimatedWindow>(windowRect);
    window = moving->id();
    tone = std::make_unique<TonePlayer>(440, 0.3, 30);
    ASSERT_TRUE(tone->play(ownServer ? ownServer->server() : QString()));
    soundingPID = static_cast<int32_t>(tone->processID());
  } else {
    window = display.createWindow(windowRect, 0x305070);
  }
  // The window belongs to the application that plays the tone, if any.
  display.describe(window, u"Lecture"_s, u"Player"_s, u"player"_s, soundingPID);
  display.sync();
  ProgramProcess program;
  std::optional<xcb_window_t> bar;
  ASSERT_TRUE(waitUntil([&] { return (bar = workspace.controlBar()).has_value(); }, startLimit))
      << program.output().toStdString();
  chooseMode(scene.mode, windows.rootRectOf(*bar));
  if (HasFatalFailure()) return;
  KeyPressClient focused;
  ASSERT_TRUE(focused.isReady());

  ASSERT_TRUE(typeDefaultShortcut(ShortcutAction::toggleRecord));
  QElapsedTimer sincePress;
  sincePress.start();
  const QString movie = waitForNewMovie();
  ASSERT_FALSE(movie.isEmpty()) << program.output().toStdString();
  const double appearedAfter = static_cast<double>(sincePress.elapsed()) / 1000;
  double firstWrittenAfter = -1;
  waitUntil(
      [&] {
        if (firstWrittenAfter < 0 && QFileInfo(movie).size() > 0) {
          firstWrittenAfter = static_cast<double>(sincePress.elapsed()) / 1000;
        }
        return sincePress.elapsed() >= scene.killedAfterMs;
      },
      startLimit);
  ASSERT_TRUE(program.isRunning()) << program.output().toStdString();
  program.sendSignal(SIGKILL);
  const double killedAfter = static_cast<double>(sincePress.elapsed()) / 1000;
  ASSERT_TRUE(program.waitForExit(exitLimit));

  SCOPED_TRACE(QStringLiteral("after the shortcut the file appeared at %1 s, was first written at %2 s, was killed at %3 s")
                   .arg(appearedAfter)
                   .arg(firstWrittenAfter)
                   .arg(killedAfter)
                   .toStdString());
  const std::optional<ProbedMovie> probed = probeMovie(movie);
  ASSERT_TRUE(probed) << "the file cannot be read";
  const ProbedStream* video = probed->first(AVMEDIA_TYPE_VIDEO);
  ASSERT_NE(video, nullptr) << "no picture track";
  EXPECT_EQ(video->width, pictureSizeIn(scene.mode).width()) << "not what the mode records";
  EXPECT_EQ(video->height, pictureSizeIn(scene.mode).height()) << "not what the mode records";
  const DecodedVideo picture = decodeVideo(movie);
  EXPECT_GT(picture.frames, 0) << "no picture is readable";
  EXPECT_GE(picture.lastFrameTime, killedAfter - lostAtMostSeconds) << "the picture ends too early";
  const double soundSeconds = static_cast<double>(decodeAudioChannel(movie, 0).size()) / recordedSampleRate;
  EXPECT_GT(soundSeconds, 0) << "no sound is readable";
  EXPECT_GE(soundSeconds, killedAfter - lostAtMostSeconds) << "the sound ends too early";
}

INSTANTIATE_TEST_SUITE_P(Scenes, KilledProgramRecording,
                         ::testing::Values(Scene{"stillAndSilentAt3s", Mode::area, false, 3'000},
                                           Scene{"stillAndSilentAt6s", Mode::area, false, 6'000},
                                           Scene{"stillAndSilentAt9s", Mode::area, false, 9'000},
                                           Scene{"movingWithToneAt3s", Mode::area, true, 3'000},
                                           Scene{"movingWithToneAt6s", Mode::area, true, 6'000},
                                           Scene{"movingWithToneAt9s", Mode::area, true, 9'000},
                                           Scene{"fullScreenStillAndSilentAt6s", Mode::fullScreen, false, 6'000},
                                           Scene{"fullScreenMovingWithToneAt6s", Mode::fullScreen, true, 6'000},
                                           Scene{"windowStillAndSilentAt6s", Mode::window, false, 6'000},
                                           Scene{"windowMovingWithToneAt6s", Mode::window, true, 6'000}),
                         [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });
