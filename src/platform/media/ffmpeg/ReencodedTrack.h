#pragma once

#include "platform/media/ffmpeg/RangeTrack.h"

#include <QString>

#include <memory>

// A track that the new file cannot hold as it is, decoded and encoded
// again: pictures to H.264, sound to AAC, with the encoders of the
// recordings. Frames that end before the start are passed over; the first
// one shown at or after the end completes the track.
class ReencodedTrack : public RangeTrack {
 public:
  ~ReencodedTrack() override;

  int take(AVPacket* packet) override;
  bool complete() const override { return complete_; }
  int finish() override;

 protected:
  ReencodedTrack(CodecContextPtr decoder, TrackStretch stretch);
  // `time` is in the source stream's time base, from the stretch's start.
  virtual int encode(const AVFrame* frame, int64_t time) = 0;
  // Writes what the encoder still holds.
  virtual int flush() = 0;

  const AVCodecContext* decoder() const { return decoder_.get(); }

 private:
  int receiveFrames();

  CodecContextPtr decoder_;
  const TrackStretch stretch_;
  FramePtr frame_{av_frame_alloc()};
  bool keyFrameSeen_ = false;
  bool complete_ = false;
};

// Opens the decoder of `source` and an encoder for it, and adds the
// encoder's stream to `output`. Null, with the reason in `error`, when
// either cannot be opened.
std::unique_ptr<ReencodedTrack> reencodedVideoTrack(const AVStream* source, TrackStretch stretch,
                                                    AVFormatContext* output, QString& error);
std::unique_ptr<ReencodedTrack> reencodedAudioTrack(const AVStream* source, TrackStretch stretch,
                                                    AVFormatContext* output, QString& error);
