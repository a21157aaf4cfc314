#include "AnimatedWindow.h"
#include "BeepPlayer.h"
#include "EventLoopWait.h"
#include "FlashAndBeep.h"
#include "RecordedMovie.h"
#include "RecordingTest.h"

#include <cmath>
#include <iostream>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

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
  const std::optional<double> staged = flashWithBeep(window, player);
  ASSERT_TRUE(staged);
  spinFor(1s);
  ASSERT_EQ(harness().stop(), path);

  const FlashAndBeepInFile found = findFlashAndBeep(RecordedMovie::read(path));
  ASSERT_GE(found.flash, 0) << "no white picture in the file";
  ASSERT_GE(found.beep, 0) << "no beep in the file";
  const double offset = found.offset();
  std::cout << "A/V offset in the file (picture - sound): " << offset * 1000 << " ms; staged " << *staged * 1000
            << " ms apart\n";
  RecordProperty("avOffsetMilliseconds", static_cast<int>(std::lround(offset * 1000)));
  EXPECT_LE(std::abs(offset), flashBeepTolerance) << "flash at " << found.flash << " s, beep at " << found.beep << " s";
}
