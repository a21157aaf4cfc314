/*
 * Records a moving window for one second, pauses for 1.5 s, resumes for another second, then
 * checks the file. The file's length and its sound track must match only the time spent recording.
 * The picture must also keep moving across the pause, with no gap or still stretch.
 */
#include "AnimatedWindow.h"
#include "EventLoopWait.h"
#include "RecordedMovie.h"
#include "RecordingTest.h"
#include "media/MediaProbe.h"

#include <QElapsedTimer>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

constexpr double longestGap = 0.2;  // seconds between pictures
// Pictures of the moving bar 33 ms apart differ by several levels on average.
constexpr double stillDifference = 0.5;

// Converts the timer's nanoseconds to seconds without resetting it.
double secondsSince(QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e9; }

}  // namespace

TEST_F(RecordingTest, aPauseIsLeftOutOfTheFileAndThePictureMovesOnAcrossIt) {
  REQUIRE_TEST_SERVICE("xvfb");
  REQUIRE_TEST_SERVICE("pulseaudio");
  harness();
  AnimatedWindow window({250, 180, 320, 240});
  const QString path = pathFor(u"paused.mp4"_s);
  ASSERT_FALSE(harness().start(windowRequest(window.id(), path)));
  QElapsedTimer clock;
  clock.start();
  spinFor(1s);
  harness().engine().setPaused(true);
  // Read right after pausing, so the pause itself is not counted.
  double recorded = secondsSince(clock);
  spinFor(1500ms);
  harness().engine().setPaused(false);
  // Restarted at the resume so the second stretch adds its own time. recorded ends near 1 + 1 = 2
  // s.
  clock.restart();
  spinFor(1s);
  recorded += secondsSince(clock);
  ASSERT_EQ(harness().stop(), path);

  const std::optional<ProbedMovie> probed = probeMovie(path);
  ASSERT_TRUE(probed);
  EXPECT_NEAR(probed->duration, recorded, 0.3);
  ASSERT_TRUE(probed->first(AVMEDIA_TYPE_AUDIO));
  EXPECT_NEAR(probed->first(AVMEDIA_TYPE_AUDIO)->duration, recorded, 0.3);

  const RecordedMovie movie = RecordedMovie::read(path);
  // About two seconds of recording must yield at least 30 pictures before motion is judged.
  ASSERT_GE(movie.pictures.size(), 30u);
  for (const PictureHalt& halt : haltsOfMovingPicture(movie.pictures, longestGap, stillDifference)) {
    ADD_FAILURE() << halt;
  }
}
