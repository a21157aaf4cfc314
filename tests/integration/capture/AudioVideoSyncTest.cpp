#include "AnimatedWindow.h"
#include "BeepPlayer.h"
#include "EventLoopWait.h"
#include "FlashAndBeep.h"
#include "RecordedMovie.h"
#include "RecordingTest.h"

#include <chrono>
#include <cmath>
#include <iostream>
#include <ostream>
#include <string>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// How long after the sound server took the beep the window turns white. A
// loaded machine can hold the test up that long by itself: the file must
// show the flash that much after the beep, no more, no less.
struct Staging {
  const char* name;
  std::chrono::milliseconds flashAfter;
};

void PrintTo(const Staging& staging, std::ostream* out) { *out << staging.name; }

class StagedFlashAndBeep : public RecordingTest, public ::testing::WithParamInterface<Staging> {};

}  // namespace

TEST_P(StagedFlashAndBeep, lieAsFarApartInTheFileAsTheyHappenedWithinTwoFrames) {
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
  const std::optional<double> staged = flashWithBeep(window, player, GetParam().flashAfter);
  ASSERT_TRUE(staged);
  spinFor(1s);
  ASSERT_EQ(harness().stop(), path);

  const FlashAndBeepInFile found = findFlashAndBeep(RecordedMovie::read(path));
  ASSERT_GE(found.flash, 0) << "no white picture in the file";
  ASSERT_GE(found.beep, 0) << "no beep in the file";
  const double offset = found.recorderOffset(*staged);
  std::cout << "picture - sound in the file: " << found.offset() * 1000 << " ms; staged " << *staged * 1000
            << " ms apart\n";
  RecordProperty("avOffsetMilliseconds", static_cast<int>(std::lround(offset * 1000)));
  EXPECT_LE(std::abs(offset), flashBeepTolerance) << "flash at " << found.flash << " s, beep at " << found.beep << " s";
}

INSTANTIATE_TEST_SUITE_P(Stagings, StagedFlashAndBeep,
                         ::testing::Values(Staging{"atOnce", 0ms}, Staging{"flashHalfASecondLater", 500ms}),
                         [](const ::testing::TestParamInfo<Staging>& info) { return std::string(info.param.name); });
