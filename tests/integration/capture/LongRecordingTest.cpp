#include "AnimatedWindow.h"
#include "BeepPlayer.h"
#include "EventLoopWait.h"
#include "FlashAndBeep.h"
#include "RecordedMovie.h"
#include "RecordingTest.h"
#include "media/MediaProbe.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Minutes of pictures fit in memory this small; the sliding bar still moves
// several pixels from one to the next.
const QSize checkedSize(80, 60);
constexpr double longestGap = 0.2;  // seconds between pictures
constexpr double stillDifference = 0.5;
// Each start, pause, resume and stop lands within a frame or two of the
// moment the test asked for it; a pause left in would exceed it.
constexpr double lengthTolerance = 0.15;
// The sound ends with its last AAC frame, the picture with the last capture.
constexpr double trackTolerance = 0.1;
// Beyond where each flash fell between two captures and what the test
// staged: the sound server's word on when it took each beep.
constexpr double driftTolerance = 0.01;

// The time the session was let record: from its start or a resume to the
// next pause or the stop.
class RecordedClock {
 public:
  void run() { running_.start(); }
  void halt() {
    recorded_ = now();
    running_.invalidate();
  }
  double now() const {
    return recorded_ + (running_.isValid() ? static_cast<double>(running_.nsecsElapsed()) / 1e9 : 0);
  }

 private:
  QElapsedTimer running_;
  double recorded_ = 0;
};

}  // namespace

// About three minutes of recording with pauses. The first one lasts longer
// than a movie fragment may (5 s) and than the key frame interval (2 s), so
// the fragment open when it begins ends only after it, whichever rule cuts
// it; the window changes completely meanwhile. The others, short and long,
// fall wherever they fall. A flash with a beep early on and another one late, after all the
// pauses, show whether picture and sound drifted apart.
TEST_F(RecordingTest, minutesWithPausesKeepTheirLengthTheirMotionAndPictureAndSoundTogether) {
  REQUIRE_TEST_SERVICE("xvfb");
  REQUIRE_TEST_SERVICE("pulseaudio");
  harness();
  AnimatedWindow window({300, 200, 320, 240});
  BeepPlayer player;
  ASSERT_TRUE(player.isPlaying());
  spinFor(300ms);  // the silence reaches the sink before the session

  const QString path = pathFor(u"long.mp4"_s);
  ASSERT_FALSE(harness().start(windowRequest(window.id(), path)));
  RecordedClock clock;
  clock.run();
  const auto pauseFor = [&](std::chrono::milliseconds length, const std::function<void()>& meanwhile = {}) {
    harness().engine().setPaused(true);
    clock.halt();
    spinFor(length / 2);
    if (meanwhile) meanwhile();
    spinFor(length / 2);
    harness().engine().setPaused(false);
    clock.run();
  };
  const auto flashFor = [&](std::chrono::milliseconds length) {
    const std::optional<double> staged = flashWithBeep(window, player);
    spinFor(length);
    window.animateAgain();
    return staged;
  };

  spinFor(3s);
  const std::optional<double> earlyStaged = flashFor(200ms);
  ASSERT_TRUE(earlyStaged) << "the early beep did not play, or not so that its moment is known";
  spinFor(900ms);
  const double acrossFragmentsAt = clock.now();
  pauseFor(6s, [&] { window.turnWhite(); });
  spinFor(300ms);
  window.animateAgain();
  for (const auto pause : {1500ms, 700ms, 3000ms, 400ms, 900ms, 2000ms, 300ms, 1200ms, 600ms, 2500ms, 500ms}) {
    spinFor(12400ms);
    pauseFor(pause);
  }
  spinFor(32s);
  const double lateFlashAt = clock.now();
  const std::optional<double> lateStaged = flashFor(300ms);
  ASSERT_TRUE(lateStaged) << "the late beep did not play, or not so that its moment is known";
  spinFor(2300ms);
  clock.halt();
  ASSERT_EQ(harness().stop(), path);
  const double recorded = clock.now();

  const std::optional<ProbedMovie> probed = probeMovie(path);
  ASSERT_TRUE(probed);
  const ProbedStream* video = probed->first(AVMEDIA_TYPE_VIDEO);
  const ProbedStream* audio = probed->first(AVMEDIA_TYPE_AUDIO);
  ASSERT_TRUE(video && audio);
  std::cout << "recorded " << recorded << " s; file " << probed->duration << " s, picture " << video->duration
            << " s, sound " << audio->duration << " s\n";
  EXPECT_NEAR(probed->duration, recorded, lengthTolerance);
  EXPECT_NEAR(audio->duration, video->duration, trackTolerance);

  const RecordedMovie movie = RecordedMovie::read(path, checkedSize);
  ASSERT_GE(movie.pictures.size(), static_cast<size_t>(recorded * 20));
  std::cout << "pictures from " << movie.pictures.front().time << " s to " << movie.pictures.back().time
            << " s, sound from " << movie.soundStart << " s to "
            << movie.soundStart + static_cast<double>(movie.sound.size()) / movie.soundRate << " s\n";
  for (const PictureHalt& halt : haltsOfMovingPicture(movie.pictures, longestGap, stillDifference, isFlash)) {
    ADD_FAILURE() << halt;
  }

  // What changed during the long pause shows as soon as the recording
  // resumed, though the screen then stood still for a while.
  const double stillAfterResume = acrossFragmentsAt + 0.15;
  const auto next = std::find_if(movie.pictures.begin(), movie.pictures.end(),
                                 [&](const RecordedMovie::Picture& picture) { return picture.time > stillAfterResume; });
  ASSERT_NE(next, movie.pictures.begin());
  EXPECT_TRUE(isFlash(std::prev(next)->image))
      << "at " << stillAfterResume << " s the file still shows the picture of " << std::prev(next)->time
      << " s, from before the pause";

  // The early pair ends before the white of the long pause, which the file
  // shows a little before the recorded clock's time of the pause: the file
  // begins with the first picture, the clock once the start completed.
  const FlashAndBeepInFile early =
      findFlashAndBeep(movie, std::numeric_limits<double>::lowest(), acrossFragmentsAt - 0.5);
  const FlashAndBeepInFile late = findFlashAndBeep(movie, lateFlashAt - 1);
  ASSERT_GE(early.flash, 0) << "no early flash in the file";
  ASSERT_GE(early.beep, 0) << "no early beep in the file";
  ASSERT_GE(late.flash, 0) << "no late flash in the file";
  ASSERT_GE(late.beep, 0) << "no late beep in the file";
  const double drift = leastDrift(early, *earlyStaged, late, *lateStaged);
  std::cout << "A/V offset (picture - sound) early at " << early.beep << " s: " << early.offset() * 1000
            << " ms, staged " << *earlyStaged * 1000 << " ms apart; late at " << late.beep
            << " s: " << late.offset() * 1000 << " ms, staged " << *lateStaged * 1000 << " ms apart; drift at least "
            << drift * 1000 << " ms\n";
  EXPECT_LE(std::abs(early.recorderOffset(*earlyStaged)), flashBeepTolerance);
  EXPECT_LE(std::abs(late.recorderOffset(*lateStaged)), flashBeepTolerance);
  EXPECT_LE(drift, driftTolerance) << "picture and sound drifted apart";
}
