#include "IsolatedEnvironment.h"
#include "MediaProbe.h"
#include "TestRecording.h"

#include "platform/media/ffmpeg/FfmpegMediaFileWriter.h"
#include "platform/media/ffmpeg/VideoTrackStock.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

VideoTrackSettings at(int frameRate) {
  RecordingPlan plan;
  plan.frameRate = frameRate;
  return videoSettingsFor(plan);
}

TEST(VideoTrackStock, aTrackMadeAheadGoesOnceToATakerOfItsSettings) {
  VideoTrackStock stock;
  stock.prepare(at(30));
  const std::unique_ptr<PreparedVideoTrack> taken = stock.take(at(30));
  ASSERT_TRUE(taken);
  EXPECT_TRUE(taken->encoder);
  EXPECT_TRUE(taken->converter);
  EXPECT_EQ(taken->settings, at(30));
  EXPECT_FALSE(stock.take(at(30)));
}

// Kept, it would hold its encoder's memory through that recording.
TEST(VideoTrackStock, aTakerOfOtherSettingsLeavesNoTrackBehind) {
  VideoTrackStock stock;
  stock.prepare(at(30));
  EXPECT_FALSE(stock.take(at(60)));
  EXPECT_FALSE(stock.take(at(30)));
}

TEST(VideoTrackStock, onlyTheLatestSettingsAskedForAreMade) {
  for (const auto& [frameRate, made] : {std::pair{30, false}, std::pair{60, true}}) {
    SCOPED_TRACE(frameRate);
    VideoTrackStock stock;
    stock.prepare(at(30));
    stock.prepare(at(60));
    EXPECT_EQ(stock.take(at(frameRate)) != nullptr, made);
  }
}

class PreparedTrackFile : public IsolatedEnvironment {};

// The writer that takes the track made ahead writes every picture, as one
// that opened its own does.
TEST_F(PreparedTrackFile, aWriterWithATrackMadeAheadWritesEveryPicture) {
  FfmpegMediaFileWriterFactory factory;
  RecordingPlan plan;
  factory.prepareVideoTrack(videoSettingsFor(plan));
  const QString path = root() + QStringLiteral("/prepared.mp4");
  QString error;
  const auto writer = factory.create(path, error);
  ASSERT_TRUE(writer) << error.toStdString();
  QString problem;
  ASSERT_TRUE(writeRecording(*writer, plan, problem)) << problem.toStdString();

  const std::optional<ProbedMovie> movie = probeMovie(path);
  ASSERT_TRUE(movie);
  const ProbedStream* video = movie->first(AVMEDIA_TYPE_VIDEO);
  ASSERT_TRUE(video);
  EXPECT_EQ(video->packets, static_cast<int>(plan.frameRate * plan.seconds));
  EXPECT_EQ(video->width, plan.width);
  EXPECT_EQ(video->height, plan.height);
}

}  // namespace
