/*
 * Integration tests for AudioTrackReader that build real media files with the ffmpeg tool in the
 * test's root folder, open them at 16 kHz and check the 16-bit samples that read returns for
 * ranges given in seconds. An RMS level helper compares stretches against an expected loudness, so
 * tests can tell sound from silence without matching samples exactly. Failures to open are checked
 * through the variant that open returns.
 */
#include "IsolatedEnvironment.h"

#include "platform/media/AudioTrackReader.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace Qt::StringLiterals;

// Recordings made by the ffmpeg tool, read back as 16 kHz mono stretches.
namespace {

constexpr int rate = 16'000;

class AudioTrackReaderTest : public IsolatedEnvironment {
 protected:
  // Puts -y and -v error before the caller's arguments and the output path last. A run over 60 s
  // or a non-zero exit adds a failure with ffmpeg's error output, but the path is still returned,
  // so the following open fails as well.
  QString make(const QString& name, const QStringList& arguments) {
    const QString path = root() + u'/' + name;
    QProcess ffmpeg;
    ffmpeg.start(u"ffmpeg"_s, QStringList{u"-y"_s, u"-v"_s, u"error"_s} + arguments + QStringList{path});
    EXPECT_TRUE(ffmpeg.waitForFinished(60'000) && ffmpeg.exitCode() == 0)
        << ffmpeg.readAllStandardError().toStdString();
    return path;
  }

  // A Failure becomes a non-fatal test failure with its description and a nullptr, which the
  // callers then stop on with ASSERT_TRUE.
  std::unique_ptr<AudioTrackReader> open(const QString& path) {
    auto opened = AudioTrackReader::open(path, rate);
    if (auto* failure = std::get_if<AudioTrackReader::Failure>(&opened)) {
      ADD_FAILURE() << failure->description.toStdString();
      return nullptr;
    }
    return std::move(std::get<std::unique_ptr<AudioTrackReader>>(opened));
  }

  // Root mean square of samples in [begin, end), scaled so that full scale is 1.0; begin must be
  // below end. For example, a sine with peak 0.125 full scale gives about 0.088.
  static double level(const std::vector<int16_t>& samples, size_t begin, size_t end) {
    double sum = 0;
    for (size_t i = begin; i < end; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(end - begin)) / 32768.0;
  }
};

}  // namespace

TEST_F(AudioTrackReaderTest, stretchesFollowEachOtherWithoutLossOrOverlap) {
  // A 440 Hz stereo tone of 10 s in AAC: stretches of 4 s, 4 s and what is left.
  const QString path =
      make(u"tone.m4a"_s, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=frequency=440:sample_rate=48000:duration=10"_s,
                           u"-ac"_s, u"2"_s, u"-c:a"_s, u"aac"_s});
  auto reader = open(path);
  ASSERT_TRUE(reader);
  EXPECT_NEAR(reader->durationSeconds(), 10, 0.03);
  const auto first = reader->read(0, 4);
  const auto second = reader->read(4, 8);
  const auto rest = reader->read(8, 12);
  // The range 12 to 16 s lies wholly past the 10 s end and must give an empty stretch, not a
  // failure.
  const auto past = reader->read(12, 16);
  ASSERT_TRUE(first && second && rest && past);
  EXPECT_EQ(first->size(), 4u * rate);
  EXPECT_EQ(second->size(), 4u * rate);
  // The range 8 to 12 s holds only the last 2 s, which is 2 × 16000 = 32000 samples, allowed to
  // vary by 160.
  EXPECT_NEAR(double(rest->size()), 2.0 * rate, 0.01 * rate);
  EXPECT_TRUE(past->empty());
  // lavfi's sine is at 1/8 of full scale; the two equal channels are mixed
  // down to one at -3 dB each, as FFmpeg's resampler mixes stereo.
  const double expected = 0.125 / std::sqrt(2.0) * std::sqrt(0.5);
  // expected ≈ 0.125 / 1.414 × 0.707 ≈ 0.0625.
  EXPECT_NEAR(level(*first, 0, first->size()), expected, 0.005);
  // The same samples as one stretch read by a second reader: nothing lost
  // or doubled at the seam.
  auto whole = open(path);
  ASSERT_TRUE(whole);
  // A single 0 to 8 s read must equal the two 4 s reads joined, sample for sample.
  const auto once = whole->read(0, 8);
  ASSERT_TRUE(once);
  std::vector<int16_t> joined = *first;
  joined.insert(joined.end(), second->begin(), second->end());
  EXPECT_TRUE(joined == *once);
}

TEST_F(AudioTrackReaderTest, soundThatStartsLateIsPrecededBySilence) {
  const QString path =
      make(u"late.mp4"_s, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"color=c=gray:s=160x90:r=10:d=5"_s, u"-itsoffset"_s, u"2"_s,
                           u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=frequency=440:sample_rate=48000:duration=3"_s,
                           u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"ultrafast"_s, u"-c:a"_s, u"aac"_s});
  auto reader = open(path);
  ASSERT_TRUE(reader);
  const auto samples = reader->read(0, 5);
  ASSERT_TRUE(samples);
  ASSERT_NEAR(double(samples->size()), 5.0 * rate, 0.05 * rate);
  // The tone is offset by 2 s; 0.1 s of margin on each side of that start keeps AAC edges out of
  // both checks.
  EXPECT_LT(level(*samples, 0, size_t(1.9 * rate)), 0.001);
  EXPECT_GT(level(*samples, size_t(2.1 * rate), size_t(4.9 * rate)), 0.05);
}

TEST_F(AudioTrackReaderTest, saysWhyAFileCannotBeRead) {
  const QString picture = make(u"picture.mp4"_s, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"color=c=gray:s=160x90:r=10:d=1"_s,
                                                  u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"ultrafast"_s});
  // A file with only video must give noAudioTrack, and a missing path must give unreadable with
  // the system's message.
  auto noSound = AudioTrackReader::open(picture, rate);
  ASSERT_TRUE(std::holds_alternative<AudioTrackReader::Failure>(noSound));
  EXPECT_EQ(std::get<AudioTrackReader::Failure>(noSound).problem, AudioTrackReader::Problem::noAudioTrack);

  auto missing = AudioTrackReader::open(root() + u"/missing.m4a"_s, rate);
  ASSERT_TRUE(std::holds_alternative<AudioTrackReader::Failure>(missing));
  EXPECT_EQ(std::get<AudioTrackReader::Failure>(missing).problem, AudioTrackReader::Problem::unreadable);
  EXPECT_EQ(std::get<AudioTrackReader::Failure>(missing).description, u"No such file or directory"_s);
}
