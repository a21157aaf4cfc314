#include "AnimatedWindow.h"
#include "BeepPlayer.h"
#include "EventLoopWait.h"
#include "RecordedMovie.h"
#include "RecordingTest.h"

#include <cmath>
#include <iostream>
#include <thread>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

constexpr double frameSeconds = 1.0 / 30;

void sleepUntil(MediaTime moment) {
  const MediaTime left = moment - MediaTime::hostTimeNow();
  if (left > MediaTime::zero())
    std::this_thread::sleep_for(std::chrono::nanoseconds(left.convertedTo(1'000'000'000).value()));
}

// The time of the first picture that is mostly white; negative when none is.
double firstWhitePicture(const RecordedMovie& movie) {
  for (const RecordedMovie::Picture& picture : movie.pictures) {
    if (meanBrightness(picture.image, picture.image.rect()) > 128) return picture.time;
  }
  return -1;
}

}  // namespace

TEST_F(RecordingTest, aFlashAndABeepAtOneInstantLieWithinTwoFramesInTheFile) {
  REQUIRE_TEST_SERVICE("xvfb");
  REQUIRE_TEST_SERVICE("pulseaudio");
  harness();
  AnimatedWindow window({300, 200, 320, 240});
  BeepPlayer player;
  ASSERT_TRUE(player.isPlaying());
  spinFor(300ms);  // the silence reaches the sink before the session

  const QString path = pathFor(u"sync.mp4"_s);
  ASSERT_FALSE(harness().start(windowRequest(window.id(), path)));
  spinFor(1s);
  const std::optional<MediaTime> heard = player.beep();
  ASSERT_TRUE(heard);
  sleepUntil(*heard);
  const MediaTime shown = window.turnWhite();
  spinFor(1s);
  ASSERT_EQ(harness().stop(), path);

  const RecordedMovie movie = RecordedMovie::read(path);
  const double flash = firstWhitePicture(movie);
  const double beep = movie.firstSoundAbove(static_cast<float>(BeepPlayer::amplitude / 2));
  ASSERT_GE(flash, 0) << "no white picture in the file";
  ASSERT_GE(beep, 0) << "no beep in the file";
  // How far apart the test itself put them (its sleep and the X round trip),
  // to tell the recorder's share of the offset.
  const double staged = (shown - *heard).seconds();
  const double offset = flash - beep;
  std::cout << "A/V offset in the file (picture - sound): " << offset * 1000 << " ms; staged " << staged * 1000
            << " ms apart\n";
  RecordProperty("avOffsetMilliseconds", static_cast<int>(std::lround(offset * 1000)));
  EXPECT_LE(std::abs(offset), 2 * frameSeconds) << "flash at " << flash << " s, beep at " << beep << " s";
}
