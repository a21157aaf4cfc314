/*
 * Adapts VideoEncoder and AudioEncoder to the live stream's encoder interfaces. Video times come
 * in as milliseconds and are scaled to the encoder's ticks. Each packet reaches the caller's
 * Output as copied bytes, with the key-frame flag and time for video and the unchanged pts for
 * audio. A negative encoder result becomes false. The factory opens video with lowLatency forced
 * on and audio with the settings as given.
 */
#include "platform/media/ffmpeg/FfmpegStreamEncoders.h"

#include "platform/media/ffmpeg/AudioEncoder.h"
#include "platform/media/ffmpeg/VideoEncoder.h"

namespace {

// Integer division of the encoder's time-base denominator; a denominator of 90000 would give 90
// ticks, so 40 ms becomes 3600 ticks.
constexpr int64_t ticksPerMillisecond = VideoEncoder::timeBase.den / 1000;

// The QByteArray keeps its own copy of the bytes, so the packet may be reused once the callback
// returns.
QByteArray bytesOf(const AVPacket* packet) {
  return QByteArray(reinterpret_cast<const char*>(packet->data), packet->size);
}

class FfmpegStreamVideoEncoder final : public StreamVideoEncoder {
 public:
  explicit FfmpegStreamVideoEncoder(std::unique_ptr<VideoEncoder> encoder) : encoder_(std::move(encoder)) {}

  bool encode(const PixelBuffer& picture, int64_t timestampMs, bool forceKeyFrame, const Output& output) override {
    const int result = encoder_->encode(
        picture, timestampMs * ticksPerMillisecond,
        [&output](AVPacket* packet) {
          // Divides the pts back into milliseconds, truncating: 3600 ticks at 90 per millisecond
          // gives 40 again.
          output({bytesOf(packet), (packet->flags & AV_PKT_FLAG_KEY) != 0, packet->pts / ticksPerMillisecond});
          return 0;
        },
        forceKeyFrame);
    return result >= 0;
  }

 private:
  std::unique_ptr<VideoEncoder> encoder_;
};

class FfmpegStreamAudioEncoder final : public StreamAudioEncoder {
 public:
  explicit FfmpegStreamAudioEncoder(std::unique_ptr<AudioEncoder> encoder) : encoder_(std::move(encoder)) {}

  bool encode(const int16_t* interleaved, int frames, const Output& output) override {
    const int result = encoder_->encode(interleaved, frames, [&output](AVPacket* packet) {
      // Audio pts goes out in the encoder's own units, not milliseconds.
      output({bytesOf(packet), packet->pts});
      return 0;
    });
    return result >= 0;
  }

 private:
  std::unique_ptr<AudioEncoder> encoder_;
};

}  // namespace

std::unique_ptr<StreamVideoEncoder> FfmpegStreamEncoderFactory::openVideo(const VideoTrackSettings& settings,
                                                                          QString& error) {
  VideoTrackSettings live = settings;
  // Changes only a copy, so the caller's settings keep their own lowLatency.
  live.lowLatency = true;
  std::unique_ptr<VideoEncoder> encoder = VideoEncoder::open(live, error);
  if (!encoder) return nullptr;
  return std::make_unique<FfmpegStreamVideoEncoder>(std::move(encoder));
}

std::unique_ptr<StreamAudioEncoder> FfmpegStreamEncoderFactory::openAudio(const AudioTrackSettings& settings,
                                                                          QString& error) {
  std::unique_ptr<AudioEncoder> encoder = AudioEncoder::open(settings, error);
  if (!encoder) return nullptr;
  return std::make_unique<FfmpegStreamAudioEncoder>(std::move(encoder));
}
