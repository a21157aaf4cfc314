// The packets the video encoder hands the file, warmed up as a recording's
// is, for each way a recording restarts the encoder's stream (a still
// picture, the stop) and for the shortest recordings, in both codecs: decode
// times never after the picture shows, and rising from packet to packet, as
// the muxer demands; a track that lasts until its latest picture has shown;
// and none of the warm-up's pictures, the file beginning with a key frame. x265 reads
// a field it never set when it works out the decode times of a stream of
// one or two pictures; with the heap filled with a known byte, such a field
// comes out the same wrong value every run instead of whatever was there.
#include "TestRecording.h"

#include "platform/media/ffmpeg/PictureConverter.h"
#include "platform/media/ffmpeg/VideoEncoder.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Codec = VideoTrackSettings::Codec;

// Memory from malloc comes filled with the complement of this byte, 0xd4:
// eight of them read as a large negative number.
constexpr int heapFillComplement = 0x2b;

class PerturbedHeap {
 public:
  PerturbedHeap() { mallopt(M_PERTURB, heapFillComplement); }
  ~PerturbedHeap() { mallopt(M_PERTURB, 0); }
  PerturbedHeap(const PerturbedHeap&) = delete;
  PerturbedHeap& operator=(const PerturbedHeap&) = delete;
};

struct Case {
  const char* name;
  Codec codec;
  // One letter a tick of the frame rate: a changed picture (m), none at all
  // (.), the screen standing still (s), the recording's end (e).
  std::string ticks;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name << ' ' << c.ticks; }

struct Packet {
  int64_t pts;
  int64_t dts;
  int64_t duration;
  bool key;
};

const int64_t tick = VideoEncoder::timeBase.den / RecordingPlan{}.frameRate;

// The packets the encoder hands on for the case's ticks and its drain, with
// the heap filled with a known byte meanwhile; none when encoding failed.
std::optional<std::vector<Packet>> encodedTicks(const Case& c) {
  RecordingPlan plan;
  plan.codec = c.codec;
  std::vector<Packet> packets;
  const PacketSink sink = [&](AVPacket* packet) {
    packets.push_back({packet->pts, packet->dts, packet->duration, (packet->flags & AV_PKT_FLAG_KEY) != 0});
    return 0;
  };
  const PerturbedHeap heap;
  QString error;
  const std::unique_ptr<VideoEncoder> encoder = VideoEncoder::open(videoSettingsFor(plan), error);
  if (!encoder || encoder->warmUp() < 0) return std::nullopt;
  PictureConverter converter(encoder->context()->width, encoder->context()->height, 4, 0);
  PixelBuffer screen(plan.width, plan.height);
  EncoderPicture shown;
  int result = 0;
  for (size_t index = 0; index < c.ticks.size() && result >= 0; ++index) {
    const auto pts = static_cast<int64_t>(index) * tick;
    switch (c.ticks[index]) {
      case 'm':
        paintPattern(screen, static_cast<int>(index));
        shown = converter.convert(screen);
        if (!shown) return std::nullopt;
        result = encoder->encode(*shown, pts, sink);
        break;
      case 's':
        result = encoder->encodeStill(*shown, pts, sink);
        break;
      case 'e':
        result = encoder->encodeLast(*shown, pts, sink);
        break;
    }
  }
  if (result >= 0) result = encoder->flush(sink);
  if (result < 0 || packets.empty()) return std::nullopt;
  return packets;
}

class VideoEncoderStreamTimes : public ::testing::TestWithParam<Case> {};

TEST_P(VideoEncoderStreamTimes, decodeTimesNeverComeAfterTheirPictureAndKeepRising) {
  const Case& c = GetParam();
  const std::optional<std::vector<Packet>> packets = encodedTicks(c);
  ASSERT_TRUE(packets);
  for (size_t index = 0; index < packets->size(); ++index) {
    SCOPED_TRACE("packet " + std::to_string(index));
    EXPECT_LE((*packets)[index].dts, (*packets)[index].pts);
    if (index > 0) {
      EXPECT_GT((*packets)[index].dts, (*packets)[index - 1].dts);
    }
  }
  // The stop's picture is the last one decoded, at the time it shows.
  if (c.ticks.back() == 'e') {
    const auto end = static_cast<int64_t>(c.ticks.size() - 1) * tick;
    EXPECT_EQ(packets->back().pts, end);
    EXPECT_EQ(packets->back().dts, end);
  }
}

// A track lasts as long as its packets' decode times span: at least as long
// as its pictures show, from the first to the end of the latest, or it ends
// before its own last pictures.
TEST_P(VideoEncoderStreamTimes, theTrackSpansItsPictures) {
  const std::optional<std::vector<Packet>> packets = encodedTicks(GetParam());
  ASSERT_TRUE(packets);
  int64_t latest = 0;
  for (const Packet& packet : *packets) latest = std::max(latest, packet.pts);
  const Packet& first = packets->front();
  const Packet& last = packets->back();
  EXPECT_GE(last.dts + last.duration - first.dts, latest + tick - first.pts);
}

// A still picture's stream restarts are warmed up too.
TEST_P(VideoEncoderStreamTimes, theFileHoldsThePicturesGivenBeginningWithAKeyFrame) {
  const Case& c = GetParam();
  const std::optional<std::vector<Packet>> packets = encodedTicks(c);
  ASSERT_TRUE(packets);
  EXPECT_TRUE(packets->front().key);
  for (const Packet& packet : *packets) {
    const auto index = static_cast<size_t>(packet.pts / tick);
    EXPECT_EQ(packet.pts % tick, 0) << packet.pts;
    ASSERT_LT(index, c.ticks.size()) << packet.pts;
    EXPECT_NE(c.ticks[index], '.') << packet.pts;
  }
}

std::vector<Case> cases() {
  const std::string motion(20, 'm');
  std::vector<Case> all;
  for (const Codec codec : {Codec::h264, Codec::hevc}) {
    all.push_back({"MotionToTheStop", codec, motion + "e"});
    all.push_back({"AStillStretchBetweenMotion", codec, motion + "sss" + motion + "e"});
    all.push_back({"AStillStretchToTheStop", codec, motion + "sse"});
    all.push_back({"OnePicture", codec, "me"});
    all.push_back({"TwoPictures", codec, "mme"});
    all.push_back({"ThreePictures", codec, "mmme"});
    all.push_back({"StillFromTheStart", codec, "msse"});
    // A recording whose last tick brought a changed picture, as a capture
    // that keeps up gives it, and one that skipped pictures under load.
    all.push_back({"MotionToTheLastTick", codec, motion});
    all.push_back({"UnevenMotionToTheLastTick", codec, "m.m..m...m.m..m...m..m"});
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(EachCodec, VideoEncoderStreamTimes, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name) + (info.param.codec == Codec::hevc ? "Hevc" : "H264");
                         });

}  // namespace
