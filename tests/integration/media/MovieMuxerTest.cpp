#include "IsolatedEnvironment.h"
#include "MediaProbe.h"
#include "TestRecording.h"

#include "platform/media/ffmpeg/MovieMuxer.h"
#include "platform/media/ffmpeg/PictureConverter.h"
#include "platform/media/ffmpeg/VideoEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class MovieMuxerTest : public IsolatedEnvironment {};

// A packet whose decode time comes after it shows is refused by the
// container. That fails the packet, not the file: the file keeps every
// packet before it, and finishing writes its trailer.
TEST_F(MovieMuxerTest, aRefusedPacketLeavesTheFileWholeForWhatCameBeforeItAndItsTrailer) {
  constexpr int pictures = 45;  // a second and a half: the file's first fragment is cut
  const RecordingPlan plan;
  QString error;
  const std::unique_ptr<VideoEncoder> encoder = VideoEncoder::open(videoSettingsFor(plan), error);
  ASSERT_TRUE(encoder) << error.toStdString();
  const QString path = root() + QStringLiteral("/refused.mp4");
  const std::unique_ptr<MovieMuxer> muxer = MovieMuxer::create(path, "mp4", error);
  ASSERT_TRUE(muxer) << error.toStdString();
  const int stream = muxer->addStream(encoder->context(), encoder->codecTag());
  ASSERT_GE(stream, 0);
  ASSERT_EQ(muxer->start(1), 0);

  PacketPtr last(av_packet_alloc());
  const PacketSink write = [&](AVPacket* packet) {
    av_packet_unref(last.get());
    av_packet_ref(last.get(), packet);
    return muxer->write(packet, stream, VideoEncoder::timeBase);
  };
  PictureConverter converter(encoder->context()->width, encoder->context()->height, 2, 0);
  PixelBuffer screen(plan.width, plan.height);
  const int64_t tick = VideoEncoder::timeBase.den / plan.frameRate;
  for (int index = 0; index < pictures; ++index) {
    paintPattern(screen, index);
    const EncoderPicture picture = converter.convert(screen);
    ASSERT_TRUE(picture);
    ASSERT_EQ(encoder->encode(*picture, index * tick, write), 0);
  }
  ASSERT_EQ(encoder->flush(write), 0);

  last->pts += tick;
  last->dts = last->pts + tick;
  EXPECT_LT(muxer->write(last.get(), stream, VideoEncoder::timeBase), 0);
  EXPECT_TRUE(muxer->isOpen());
  EXPECT_EQ(muxer->finish(), 0);

  const std::vector<std::string> boxes = topLevelBoxes(path);
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), "mfra"), boxes.end()) << "no trailer";
  const DecodedVideo video = decodeVideo(path);
  EXPECT_EQ(video.frames, pictures);
  EXPECT_NEAR(video.lastFrameTime, static_cast<double>(pictures - 1) / plan.frameRate, 0.001);
}

// Both encoders' threads write to one file: when the disk fills, the one
// that comes second must tell the same cause as the first, whichever of them
// reports it first.
TEST_F(MovieMuxerTest, everyWriteAfterTheFileFailedTellsTheFilesOwnError) {
  const RecordingPlan plan;
  QString error;
  const std::unique_ptr<VideoEncoder> encoder = VideoEncoder::open(videoSettingsFor(plan), error);
  ASSERT_TRUE(encoder) << error.toStdString();
  const std::unique_ptr<MovieMuxer> muxer = MovieMuxer::create(QStringLiteral("/dev/full"), "mp4", error);
  ASSERT_TRUE(muxer) << error.toStdString();
  const int stream = muxer->addStream(encoder->context(), encoder->codecTag());
  ASSERT_GE(stream, 0);
  ASSERT_EQ(muxer->start(1), 0);

  std::vector<int> written;
  const PacketSink write = [&](AVPacket* packet) {
    written.push_back(muxer->write(packet, stream, VideoEncoder::timeBase));
    return 0;
  };
  PictureConverter converter(encoder->context()->width, encoder->context()->height, 2, 0);
  PixelBuffer screen(plan.width, plan.height);
  const int64_t tick = VideoEncoder::timeBase.den / plan.frameRate;
  for (int index = 0; index < 60; ++index) {  // two seconds: the first fragment goes to the disk
    paintPattern(screen, index);
    const EncoderPicture picture = converter.convert(screen);
    ASSERT_TRUE(picture);
    ASSERT_EQ(encoder->encode(*picture, index * tick, write), 0);
  }
  ASSERT_EQ(encoder->flush(write), 0);

  EXPECT_FALSE(muxer->isOpen());
  const auto failed = std::find_if(written.begin(), written.end(), [](int result) { return result < 0; });
  ASSERT_GE(std::distance(failed, written.end()), 2) << "no write came after the failed one";
  EXPECT_EQ(*failed, AVERROR(ENOSPC));
  EXPECT_EQ(std::count(failed, written.end(), AVERROR(ENOSPC)), std::distance(failed, written.end()));
}

}  // namespace
