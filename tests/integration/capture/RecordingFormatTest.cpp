/*
 * Records one animated window while a steady 440 Hz tone plays through the system sound, once for
 * each container and codec case, then probes and decodes the file it gets. Each case names the
 * format, whether HEVC is asked for, the major brand the container must carry, the window's size
 * and the picture size expected, which is empty for the audio-only case. The test checks the
 * brand, the duration against the wall time recorded, the picture stream's codec, size and rate,
 * and one stereo 48 kHz AAC track that ends with the picture. It then checks the tone's level and
 * pitch in each tenth of a second.
 */
#include "AnimatedWindow.h"
#include "EventLoopWait.h"
#include "RecordingTest.h"
#include "media/MediaProbe.h"
#include "sound/TonePlayer.h"

#include <cmath>
#include <numbers>
#include <ostream>

extern "C" {
#include <libavcodec/avcodec.h>
}

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

constexpr double toneFrequency = 440;
constexpr double toneAmplitude = 0.5;
// A sine wave's root mean square is its amplitude over the square root of two: 0.5 / 1.414 ≈
// 0.354, the level expectTone looks for in each block.
constexpr double toneRms = toneAmplitude / std::numbers::sqrt2;
// Between the ends of the picture and the sound: about one block of sound.
constexpr double trackTolerance = 0.05;
// Both the rate the audio stream must report and the rate that turns sample counts into seconds in
// expectTone.
constexpr int sampleRate = 48'000;

// One parametrised case; expectPicture is never called for the audio-only case, whose
// expectedPicture stays empty.
struct FormatCase {
  VideoFileFormat format;
  bool hevc;
  const char* majorBrand;
  QSize window;
  QSize expectedPicture;  // even, at least 64
};

// Gives gtest a readable case in failure messages: the format's raw value, followed by +hevc when
// HEVC is asked for.
std::ostream& operator<<(std::ostream& out, const FormatCase& c) {
  return out << rawValue(c.format).toStdString() << (c.hevc ? "+hevc" : "");
}

class RecordingFormat : public RecordingTest, public ::testing::WithParamInterface<FormatCase> {};

// A failed ASSERT_EQ returns from this helper only, so the test still goes on to check the sound.
void expectPicture(const ProbedMovie& movie, const FormatCase& c) {
  ASSERT_EQ(movie.count(AVMEDIA_TYPE_VIDEO), 1);
  const ProbedStream& video = *movie.first(AVMEDIA_TYPE_VIDEO);
  if (c.hevc) {
    EXPECT_EQ(video.codec, "hevc");
    EXPECT_EQ(video.codecTag, MKTAG('h', 'v', 'c', '1'));
  } else {
    EXPECT_EQ(video.codec, "h264");
    EXPECT_EQ(video.profile, FF_PROFILE_H264_HIGH);
  }
  EXPECT_EQ(QSize(video.width, video.height), c.expectedPicture);
  // Any rate from 27 to 33 frames per second passes.
  EXPECT_NEAR(video.frameRate, 30, 3);
}

// The tone at its level and pitch in every tenth of a second but the first
// and the last, where the codec's priming and the cut blur it.
void expectTone(const QString& path) {
  for (int channel = 0; channel < 2; ++channel) {
    const std::vector<float> samples = decodeAudioChannel(path, channel);
    // One tenth of a second of samples: 48000 / 10 = 4800.
    const size_t block = sampleRate / 10;
    // With exactly 5 blocks (24000 samples) the loop checks the blocks that start at 4800, 9600
    // and 14400, skipping the first and the last.
    ASSERT_GE(samples.size(), 5 * block) << "channel " << channel;
    // The bound begin + 2 * block keeps the last whole block out, along with any partial tail.
    for (size_t begin = block; begin + 2 * block <= samples.size(); begin += block) {
      const double at = static_cast<double>(begin) / sampleRate;
      // Within 10 % of the expected level, about 0.035 either way.
      EXPECT_NEAR(rootMeanSquare(samples, begin, begin + block), toneRms, toneRms * 0.1)
          << "channel " << channel << " at " << at << " s";
      // The pitch is counted from zero crossings and must lie within 15 Hz of 440.
      EXPECT_NEAR(zeroCrossingFrequency(samples, begin, begin + block, sampleRate), toneFrequency, 15)
          << "channel " << channel << " at " << at << " s";
    }
  }
}

}  // namespace

TEST_P(RecordingFormat, holdsTheWindowAndTheSystemSoundAsAsked) {
  REQUIRE_TEST_SERVICE("xvfb");
  REQUIRE_TEST_SERVICE("pulseaudio");
  const FormatCase& c = GetParam();
  // The shared engine and the pointer's move come first, before the window and the tone exist.
  harness();
  AnimatedWindow window({QPoint(200, 150), c.window});
  TonePlayer tone(toneFrequency, toneAmplitude, 6);
  ASSERT_TRUE(tone.play());
  spinFor(300ms);  // past pacat's start

  RecordingSessionRequest request = windowRequest(window.id(), pathFor(u"recording."_s + rawValue(c.format)));
  request.videoFormat = c.format;
  request.useHEVC = c.hevc;
  // record stores the wall time between the completed start and the stop, which the file's
  // duration must match within 0.3 s.
  double recorded = 0;
  const auto path = record(request, 2s, &recorded);
  ASSERT_EQ(path, request.outputPath);

  const std::optional<ProbedMovie> movie = probeMovie(*path);
  ASSERT_TRUE(movie);
  EXPECT_EQ(movie->majorBrand, c.majorBrand);
  EXPECT_NEAR(movie->duration, recorded, 0.3);
  if (isAudioOnly(c.format)) {
    EXPECT_EQ(movie->count(AVMEDIA_TYPE_VIDEO), 0);
  } else {
    expectPicture(*movie, c);
  }
  ASSERT_EQ(movie->count(AVMEDIA_TYPE_AUDIO), 1);
  const ProbedStream& audio = *movie->first(AVMEDIA_TYPE_AUDIO);
  EXPECT_EQ(audio.codec, "aac");
  EXPECT_EQ(audio.sampleRate, sampleRate);
  EXPECT_EQ(audio.channels, 2);
  // The system sound comes a little behind the picture; the stop waits for it.
  if (!isAudioOnly(c.format)) EXPECT_NEAR(audio.duration, movie->first(AVMEDIA_TYPE_VIDEO)->duration, trackTolerance);
  expectTone(*path);
}

// Odd window sizes are expected rounded down to even (331×247 gives 330×246), and a 45×39 window
// is expected as a 64×64 picture; with HEVC, m4v is expected to carry the isom brand instead of
// M4V.
INSTANTIATE_TEST_SUITE_P(, RecordingFormat,
                         ::testing::Values(FormatCase{VideoFileFormat::mp4, false, "isom", {331, 247}, {330, 246}},
                                           FormatCase{VideoFileFormat::mp4, true, "isom", {331, 247}, {330, 246}},
                                           FormatCase{VideoFileFormat::mov, false, "qt  ", {45, 39}, {64, 64}},
                                           FormatCase{VideoFileFormat::m4v, false, "M4V ", {331, 247}, {330, 246}},
                                           FormatCase{VideoFileFormat::m4v, true, "isom", {331, 247}, {330, 246}},
                                           FormatCase{VideoFileFormat::m4a, false, "M4A ", {331, 247}, {}}),
                         [](const ::testing::TestParamInfo<FormatCase>& info) {
                           return rawValue(info.param.format).toStdString() + (info.param.hevc ? "Hevc" : "");
                         });
