#include "IsolatedEnvironment.h"
#include "MediaProbe.h"
#include "TestRecording.h"

#include "platform/media/ffmpeg/FfmpegMediaFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

using Codec = VideoTrackSettings::Codec;

struct ContainerCase {
  const char* extension;
  Codec codec;
  const char* majorBrand;  // tells the muxer that wrote the file
};

std::ostream& operator<<(std::ostream& out, const ContainerCase& c) {
  return out << c.extension << (c.codec == Codec::hevc ? "+hevc" : "+h264");
}

class MediaFileWriterFormat : public IsolatedEnvironment, public ::testing::WithParamInterface<ContainerCase> {};

// Everything but the tone's first and last 0.1 s, where the codec's
// priming and the cut end blur the level.
void expectTone(const QString& path, double seconds, double amplitude) {
  for (int channel = 0; channel < 2; ++channel) {
    const std::vector<float> samples = decodeAudioChannel(path, channel);
    ASSERT_GE(samples.size(), size_t(seconds * toneSampleRate * 0.98)) << "channel " << channel;
    const size_t begin = toneSampleRate / 10;
    const size_t end = samples.size() - toneSampleRate / 10;
    EXPECT_NEAR(rootMeanSquare(samples, begin, end), amplitude / std::sqrt(2.0), amplitude / std::sqrt(2.0) * 0.05);
    EXPECT_NEAR(zeroCrossingFrequency(samples, begin, end, toneSampleRate), toneFrequency, toneFrequency * 0.01);
  }
}

void expectAacTrack(const ProbedMovie& movie, double seconds) {
  ASSERT_EQ(movie.count(AVMEDIA_TYPE_AUDIO), 1);
  const ProbedStream& audio = *movie.first(AVMEDIA_TYPE_AUDIO);
  EXPECT_EQ(audio.codec, "aac");
  EXPECT_EQ(audio.sampleRate, 48'000);
  EXPECT_EQ(audio.channels, 2);
  EXPECT_NEAR(audio.duration, seconds, 0.05);
}

TEST_P(MediaFileWriterFormat, writesTheContainerCodecSizeRateAndTone) {
  const ContainerCase& c = GetParam();
  const QString path = root() + QStringLiteral("/recording.") + QLatin1String(c.extension);
  QString error;
  auto writer = FfmpegMediaFileWriterFactory().create(path, error);
  ASSERT_TRUE(writer) << error.toStdString();
  RecordingPlan plan;
  plan.codec = c.codec;
  QString problem;
  ASSERT_TRUE(writeRecording(*writer, plan, problem)) << problem.toStdString();

  const std::optional<ProbedMovie> movie = probeMovie(path);
  ASSERT_TRUE(movie);
  EXPECT_EQ(movie->majorBrand, c.majorBrand);
  EXPECT_NEAR(movie->duration, plan.seconds, 0.05);
  ASSERT_EQ(movie->count(AVMEDIA_TYPE_VIDEO), 1);
  const ProbedStream& video = *movie->first(AVMEDIA_TYPE_VIDEO);
  if (c.codec == Codec::hevc) {
    EXPECT_EQ(video.codec, "hevc");
    EXPECT_EQ(video.codecTag, MKTAG('h', 'v', 'c', '1'));
  } else {
    EXPECT_EQ(video.codec, "h264");
    EXPECT_EQ(video.profile, FF_PROFILE_H264_HIGH);
  }
  EXPECT_EQ(video.width, plan.width);
  EXPECT_EQ(video.height, plan.height);
  EXPECT_NEAR(video.frameRate, plan.frameRate, 0.5);
  EXPECT_EQ(video.packets, 60);
  EXPECT_NEAR(video.duration, plan.seconds, 1.0 / plan.frameRate + 1e-6);
  expectAacTrack(*movie, plan.seconds);
  expectTone(path, plan.seconds, plan.toneAmplitude);

  const DecodedVideo decoded = decodeVideo(path);
  EXPECT_EQ(decoded.frames, 60);
}

INSTANTIATE_TEST_SUITE_P(EachContainerAndCodec, MediaFileWriterFormat,
                         ::testing::Values(ContainerCase{"mp4", Codec::h264, "isom"},
                                           ContainerCase{"mp4", Codec::hevc, "isom"},
                                           ContainerCase{"mov", Codec::h264, "qt  "},
                                           ContainerCase{"mov", Codec::hevc, "qt  "},
                                           ContainerCase{"m4v", Codec::h264, "M4V "},
                                           // The ipod muxer refuses HEVC: the mp4 one writes it.
                                           ContainerCase{"m4v", Codec::hevc, "isom"}),
                         [](const auto& info) {
                           return std::string(info.param.extension) +
                                  (info.param.codec == Codec::hevc ? "Hevc" : "H264");
                         });

class MediaFileWriterAudioOnly : public IsolatedEnvironment {};

TEST_F(MediaFileWriterAudioOnly, m4aHoldsOneAacTrackAndTheTone) {
  const QString path = root() + QStringLiteral("/voice.m4a");
  QString error;
  auto writer = FfmpegMediaFileWriterFactory().create(path, error);
  ASSERT_TRUE(writer) << error.toStdString();
  RecordingPlan plan;
  plan.video = false;
  plan.fragmentSeconds = 0;
  plan.toneAmplitude = 0.25;
  QString problem;
  ASSERT_TRUE(writeRecording(*writer, plan, problem)) << problem.toStdString();

  const std::optional<ProbedMovie> movie = probeMovie(path);
  ASSERT_TRUE(movie);
  EXPECT_EQ(movie->majorBrand, "M4A ");
  EXPECT_EQ(movie->streams.size(), 1u);
  EXPECT_EQ(movie->count(AVMEDIA_TYPE_VIDEO), 0);
  expectAacTrack(*movie, plan.seconds);
  expectTone(path, plan.seconds, plan.toneAmplitude);
}

// How far decoded sound is from the tone at its own sample times: small
// where the tone plays at its time, about its amplitude where it is early or
// late.
double mismatchWithTheTone(const std::vector<float>& samples, size_t begin, size_t end, double amplitude) {
  double sum = 0;
  for (size_t i = begin; i < end; ++i) {
    const double expected = amplitude * std::sin(2 * std::numbers::pi * toneFrequency * double(i) / toneSampleRate);
    sum += (samples[i] - expected) * (samples[i] - expected);
  }
  return std::sqrt(sum / double(end - begin));
}

// A second of tone, then a second more whose times resume elsewhere than
// where the first ended, as the capture gives them: after samples it lost
// (a gap, short or long), or over times already written (silence written
// while the sound server said nothing, its late sound after). The tone
// after plays at its own time, neither early nor late: a gap becomes
// silence and times written twice are written once, so the track ends
// where the last block does.
TEST_F(MediaFileWriterAudioOnly, soundAfterABreakInItsTimesPlaysAtItsOwnTime) {
  struct Break {
    const char* what;
    double resumesAt;  // seconds
  };
  for (const Break& b : {Break{"half a second lost", 1.5}, Break{"60 ms lost", 1.06},
                         Break{"60 ms written twice", 0.94}}) {
    SCOPED_TRACE(b.what);
    const QString path = root() + QStringLiteral("/break-%1.m4a").arg(b.resumesAt);
    QString error;
    auto writer = FfmpegMediaFileWriterFactory().create(path, error);
    ASSERT_TRUE(writer) << error.toStdString();
    ASSERT_TRUE(writer->addAudioInput(AudioTrackSettings{}));
    ASSERT_TRUE(writer->startWriting());
    const MediaTime origin = MediaTime::hostTimeNow();
    writer->startSession(origin);
    // The first second in blocks as long as the silence filler's, which
    // late sound can begin inside of; the second as the server's.
    const auto resumed = static_cast<int64_t>(b.resumesAt * toneSampleRate);
    for (const auto& [from, blockFrames] : {std::pair<int64_t, int>{0, 4800}, std::pair<int64_t, int>{resumed, 480}}) {
      for (int64_t first = from; first < from + toneSampleRate; first += blockFrames) {
        const auto buffer = AudioSampleBuffer::pcm16Stereo(toneBlock(first, blockFrames, 0.5), toneSampleRate,
                                                           origin + MediaTime(first, toneSampleRate));
        ASSERT_TRUE(waitFor([&] { return writer->isAudioReadyForMoreData(); }));
        // A block wholly over times written already is left out.
        const bool written = writer->appendAudio(buffer);
        if (first + blockFrames > toneSampleRate) EXPECT_TRUE(written) << "at " << first;
      }
    }
    ASSERT_TRUE(finishWriting(*writer));
    ASSERT_EQ(writer->status(), MediaFileWriter::Status::completed);

    const std::vector<float> samples = decodeAudioChannel(path, 0);
    const auto at = [](double seconds) { return static_cast<size_t>(seconds * toneSampleRate); };
    const double end = b.resumesAt + 1.0;
    // At most the encoder's last frame of padding after the last block.
    EXPECT_GE(samples.size(), at(end));
    EXPECT_LE(samples.size(), at(end) + 1024);
    if (samples.size() < at(end)) continue;
    EXPECT_LT(mismatchWithTheTone(samples, at(0.1), at(0.9), 0.5), 0.02);
    if (b.resumesAt > 1.0) EXPECT_LT(rootMeanSquare(samples, at(1.01), at(b.resumesAt - 0.01)), 0.001);
    EXPECT_LT(mismatchWithTheTone(samples, at(b.resumesAt + 0.1), at(end - 0.1), 0.5), 0.02);
  }
}

}  // namespace
