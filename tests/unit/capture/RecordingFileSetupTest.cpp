#include "EngineFakes.h"

#include "capture/RecordingFileSetup.h"

#include <gtest/gtest.h>

TEST(RecordingFileSetup, bitRateGrowsWithThePictureWithinLimits) {
  struct Row {
    int w, h;
    int64_t bits;
  };
  const Row rows[] = {{1280, 720, 3'502'080}, {1920, 1080, 7'879'680}, {2880, 1800, 18'000'000}, {1024, 640, 3'500'000}};
  for (const Row& row : rows) EXPECT_EQ(RecordingFileSetup::averageBitRate(row.w, row.h), row.bits);
}

TEST(RecordingFileSetup, videoTrackSettings) {
  RecordingFileSetup::Options options;
  options.fps = 60;
  auto settings = RecordingFileSetup::videoSettings(options);
  EXPECT_EQ(settings.codec, VideoTrackSettings::Codec::h264);
  EXPECT_TRUE(settings.highProfile);
  EXPECT_EQ(settings.maxKeyFrameInterval, 120);
  EXPECT_EQ(settings.expectedFrameRate, 60);
  options.useHEVC = true;
  settings = RecordingFileSetup::videoSettings(options);
  EXPECT_EQ(settings.codec, VideoTrackSettings::Codec::hevc);
  EXPECT_FALSE(settings.highProfile);
}
