// The program killed without warning while it records, as a user starts it:
// a fresh profile with the default settings (the centred area, system sound
// on, microphone off), the recording started by its shortcut while another
// application has the focus, the sound server running. The file must play
// picture and sound to within a few seconds of the kill, both for a moving
// window with a tone and for a still screen while nothing plays at all.
#include "KeyPressClient.h"
#include "ProgramFixture.h"
#include "ProgramKeys.h"
#include "ProgramProcess.h"
#include "WorkspaceWindows.h"
#include "capture/AnimatedWindow.h"
#include "media/MediaProbe.h"
#include "sound/TonePlayer.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// How much of its end a killed recording may lose.
constexpr double lostAtMostSeconds = 5;
constexpr int recordedSampleRate = 48'000;

struct Scene {
  const char* name;
  bool moving;  // a moving window inside the area and a tone, or a still screen in silence
  int killedAfterMs;  // from the shortcut
};

class KilledProgramRecording : public ProgramFixture, public ::testing::WithParamInterface<Scene> {
 protected:
  QString saveFolder() const { return root() + u"/recordings"_s; }
};

}  // namespace

TEST_P(KilledProgramRecording, leavesAFileThatPlaysPictureAndSoundToWithinSecondsOfTheKill) {
  const Scene scene = GetParam();
  writeSettings([&](SettingsStore& settings) {
    settings.setBool(u"Brivora.eulaAccepted.v2"_s, true);
    settings.setString(u"Brivora.saveDirPath.v1"_s, saveFolder());
  });
  std::unique_ptr<AnimatedWindow> window;
  std::unique_ptr<TonePlayer> tone;
  if (scene.moving) {
    // Inside the default area, the 1280×720 centred on the 1920×1080 screen.
    window = std::make_unique<AnimatedWindow>(QRect(640, 300, 640, 480));
    tone = std::make_unique<TonePlayer>(440, 0.3, 30);
    ASSERT_TRUE(tone->play());
  }
  ProgramProcess program;
  WorkspaceWindows workspace(windows);
  ASSERT_TRUE(waitUntil([&] { return workspace.controlBar().has_value(); }, startLimit))
      << program.output().toStdString();
  KeyPressClient focused;
  ASSERT_TRUE(focused.isReady());

  ASSERT_TRUE(typeDefaultShortcut(ShortcutAction::toggleRecord));
  QElapsedTimer sincePress;
  sincePress.start();
  const QString movie = waitForMovieIn(saveFolder());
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
  const DecodedVideo picture = decodeVideo(movie);
  EXPECT_GT(picture.frames, 0) << "no picture is readable";
  EXPECT_GE(picture.lastFrameTime, killedAfter - lostAtMostSeconds) << "the picture ends too early";
  const double soundSeconds = static_cast<double>(decodeAudioChannel(movie, 0).size()) / recordedSampleRate;
  EXPECT_GT(soundSeconds, 0) << "no sound is readable";
  EXPECT_GE(soundSeconds, killedAfter - lostAtMostSeconds) << "the sound ends too early";
}

INSTANTIATE_TEST_SUITE_P(Scenes, KilledProgramRecording,
                         ::testing::Values(Scene{"stillAndSilentAt3s", false, 3'000},
                                           Scene{"stillAndSilentAt6s", false, 6'000},
                                           Scene{"stillAndSilentAt9s", false, 9'000},
                                           Scene{"movingWithToneAt3s", true, 3'000},
                                           Scene{"movingWithToneAt6s", true, 6'000},
                                           Scene{"movingWithToneAt9s", true, 9'000}),
                         [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });
