#pragma once

#include "platform/media/MediaFileWriter.h"
#include "platform/media/ffmpeg/FfmpegSupport.h"
#include "platform/media/ffmpeg/PacketSink.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The audio track's encoder: FFmpeg's own AAC. Takes signed 16-bit
// interleaved samples in blocks of any length and gives the encoder whole
// frames of its size. Samples are written back to back; their times are the
// running sample count from startAt(). Not thread-safe: one queue at a time
// uses it.
class AudioEncoder {
 public:
  // Null, with the reason in `error`, when the encoder refuses the settings.
  static std::unique_ptr<AudioEncoder> open(const AudioTrackSettings& settings, QString& error);

  // Times are counted in samples: the time base is 1/sample rate.
  const AVCodecContext* context() const { return context_.get(); }
  int channels() const { return context_->ch_layout.nb_channels; }

  // The time of the next sample, in samples from the session start.
  void startAt(int64_t sampleIndex) { nextPts_ = sampleIndex; }
  int encode(const int16_t* interleaved, int frames, const PacketSink& sink);
  int encodeSilence(int64_t frames, const PacketSink& sink);
  // Encodes what is left, short last frame included; no encode() after it.
  int flush(const PacketSink& sink);

 private:
  AudioEncoder(CodecContextPtr context, FramePtr frame, AudioFifoPtr fifo);
  int encodeWholeFrames(const PacketSink& sink);
  int encodeChunk(int frames, const PacketSink& sink);

  CodecContextPtr context_;
  FramePtr frame_;  // reused for every chunk
  PacketPtr packet_;
  AudioFifoPtr fifo_;
  std::vector<std::vector<float>> planes_;  // scratch for the conversion
  int64_t nextPts_ = 0;                     // time of the first sample in the FIFO
};
