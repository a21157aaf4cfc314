#pragma once

#include "platform/media/ffmpeg/FfmpegSupport.h"

#include <QSize>
#include <QString>

#include <memory>
#include <optional>

// One decoded picture with its place on the file's timeline, in seconds from
// the start of the video track.
struct DecodedFrame {
  FramePtr frame;
  double time = 0;
  double end = 0;
};

// Decodes the video track of a file in presentation order, from the start or
// from the key frame before a seek target. A file without a picture track
// opens too: it just has no frames.
class VideoDecoder {
 public:
  // Null, with FFmpeg's error code in `error`, when the file cannot be read.
  static std::unique_ptr<VideoDecoder> open(const QString& path, int& error);

  // NaN when the container does not know it.
  double durationSeconds() const;
  bool hasVideo() const { return stream_ != nullptr; }
  // The stored picture size, before the display rotation.
  QSize storedSize() const;
  // How far the picture must be turned clockwise to stand upright: 0, 90,
  // 180 or 270, from the track's display matrix.
  int clockwiseRotation() const;

  void seek(double seconds);
  // None at the end of the track, or when decoding cannot go on.
  std::optional<DecodedFrame> next();

 private:
  VideoDecoder(InputFormatPtr format, AVStream* stream, CodecContextPtr codec);
  double secondsOf(int64_t ticks) const;

  InputFormatPtr format_;
  AVStream* stream_;  // null without a picture track
  CodecContextPtr codec_;
  PacketPtr packet_;
  int64_t startTimestamp_ = 0;
  double fallbackFrameSeconds_ = 0;
  double previousEnd_ = 0;
};
