#pragma once

#include "platform/media/ffmpeg/FfmpegSupport.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

struct SwrContext;

// Reads the sound of a recording as mono signed 16-bit samples at a chosen
// rate, stretch after stretch from its start: what a speech recogniser takes.
// The sound is decoded once, front to back, and only the stretch asked for is
// held. Not thread-safe: one thread at a time uses a reader.
class AudioTrackReader {
 public:
  enum class Problem {
    unreadable,    // not a media file FFmpeg can open (code and description say why)
    noAudioTrack,  // a media file without sound
    noDecoder,     // sound FFmpeg cannot decode
  };
  struct Failure {
    Problem problem = Problem::unreadable;
    int code = 0;
    QString description;
  };

  static std::variant<std::unique_ptr<AudioTrackReader>, Failure> open(const QString& path, int sampleRate);
  ~AudioTrackReader();

  // The recording's duration; NaN when the file does not say.
  double durationSeconds() const;

  // The samples from `startSeconds` to `endSeconds` of the recording, silence
  // where the sound starts late; fewer (or none) past its end. Stretches are
  // asked for in increasing order without overlap. None when the file cannot
  // be read or decoded on.
  std::optional<std::vector<int16_t>> read(double startSeconds, double endSeconds);

 private:
  AudioTrackReader(InputFormatPtr format, AVStream* stream, CodecContextPtr codec, int sampleRate);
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
