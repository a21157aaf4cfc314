#pragma once

#include "platform/media/AudioTrackReader.h"
#include "platform/media/ffmpeg/FfmpegSupport.h"

struct SwrContext;

// The sound of a recording read with FFmpeg's decoders and resampler.
class FfmpegAudioTrackReader final : public AudioTrackReader {
 public:
  FfmpegAudioTrackReader(InputFormatPtr format, AVStream* stream, CodecContextPtr codec, int sampleRate);
  ~FfmpegAudioTrackReader() override;

  double durationSeconds() const override;
  std::optional<std::vector<int16_t>> read(double startSeconds, double endSeconds) override;

 private:
  bool decodeMore();
  bool append(const AVFrame* frame);
  bool drainResampler();
  int64_t decodedEnd() const { return heldStart_ + static_cast<int64_t>(held_.size()); }

  InputFormatPtr format_;
  AVStream* stream_;
  CodecContextPtr codec_;
  PacketPtr packet_;
  FramePtr frame_;
  SwrContext* resampler_ = nullptr;
  const int sampleRate_;
  // Where the recording starts on the file's clock, in seconds.
  double origin_ = 0;
  bool started_ = false;
  bool decoderDrained_ = false;
  bool finished_ = false;
  // Decoded samples not handed out yet, and the index of the first of them
  // on the recording's timeline.
  std::vector<int16_t> held_;
  int64_t heldStart_ = 0;
};
