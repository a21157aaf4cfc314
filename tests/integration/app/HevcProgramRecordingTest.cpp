// Recordings with HEVC chosen, as a user makes them: a fresh profile with
// the setting on, a moving window with a tone inside the area, several takes
// one after another, each started and stopped by the shortcut while another
// application has the focus. Every take must be a finished HEVC movie whose
// picture lasts as long as its sound, and none may end in a write failure.
//
// The program runs with its heap filled with a known byte (glibc's
// MALLOC_PERTURB_): a value the encoder library leaves unset then reads the
// same at every stop, where otherwise it held whatever the heap held, and
// one stop in five or so ended in a write error. Mesa's software OpenGL
// reads such values too and crashes on them, so the views are drawn by Qt
// Quick's own software renderer meanwhile.
#include "KeyPressClient.h"
#include "ProgramFixture.h"
#include "ProgramKeys.h"
#include "ProgramProcess.h"
#include "WorkspaceWindows.h"
#include "capture/AnimatedWindow.h"
#include "display/TestDisplay.h"
#include "media/MediaProbe.h"
#include "sound/TonePlayer.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <string>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int takes = 3;
constexpr auto takeLength = 3s;

class HevcProgramRecording : public ProgramFixture {
 protected:
  WorkspaceWindows workspace{windows};
};

}  // namespace

TEST_F(HevcProgramRecording, eachTakeByTheShortcutIsAFinishedHevcMovieWithoutAWriteFailure) {
  acceptTermsAndSaveToFolder([](SettingsStore& settings) { settings.setBool(u"Brivora.useHEVC"_s, true); });
  // Inside the default area, the 1280×720 centred on the screen.
  AnimatedWindow moving(QRect(640, 300, 640, 480));
  TonePlayer tone(440, 0.3, 60);
  ASSERT_TRUE(tone.play());
  TestDisplay display;
  display.describe(moving.id(), u"Lecture"_s, u"Player"_s, u"player"_s, static_cast<int32_t>(tone.processID()));
  display.sync();

  QProcessEnvironment perturbedHeap;
  perturbedHeap.insert(u"MALLOC_PERTURB_"_s, u"43"_s);
  perturbedHeap.insert(u"QT_QUICK_BACKEND"_s, u"software"_s);
  ProgramProcess program({}, perturbedHeap);
  ASSERT_TRUE(waitUntil([&] { return workspace.controlBar().has_value(); }, startLimit))
      << program.output().toStdString();
  KeyPressClient focused;
  ASSERT_TRUE(focused.isReady());

  for (int take = 0; take < takes; ++take) {
    SCOPED_TRACE("take " + std::to_string(take + 1));
    const QStringList before = savedMovies();
    ASSERT_TRUE(typeDefaultShortcut(ShortcutAction::toggleRecord));
    const QString movie = waitForNewMovie(before);
    ASSERT_FALSE(movie.isEmpty()) << program.output().toStdString();
    spinFor(takeLength);
    ASSERT_TRUE(typeDefaultShortcut(ShortcutAction::toggleRecord));

    const std::optional<ProbedMovie> probed = waitForFinishedMovie(movie);
    ASSERT_TRUE(probed) << "not finished: " << movie.toStdString() << '\n' << program.output().toStdString();
    const ProbedStream* video = probed->first(AVMEDIA_TYPE_VIDEO);
    const ProbedStream* sound = probed->first(AVMEDIA_TYPE_AUDIO);
    ASSERT_NE(video, nullptr);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(video->codec, "hevc");
    EXPECT_GT(video->duration, 1.0);
    EXPECT_NEAR(video->start + video->duration, sound->start + sound->duration, trackEndsApartAtMost);
    EXPECT_EQ(decodeVideo(movie).frames, video->packets) << "a picture does not decode";
    // The program is idle again once it has handed on the finished file.
    spinFor(1s);
  }
  EXPECT_TRUE(program.isRunning());
  EXPECT_FALSE(program.output().contains(u"stopped taking samples"_s)) << program.output().toStdString();
}
