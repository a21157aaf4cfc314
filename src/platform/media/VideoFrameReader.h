#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

class VideoDecoder;
struct DecodedFrame;
struct SwsContext;

// Takes still pictures of a video file at given times, turned upright by the
// track's display rotation and scaled to a given size: what an image
// generator does. Not thread-safe: one thread at a time uses a reader.
class VideoFrameReader {
 public:
  // Why a file could not be read: FFmpeg's error code and its reason, in
  // the interface language.
  struct Failure {
    int code = 0;
    QString description;
  };

  static std::variant<std::unique_ptr<VideoFrameReader>, Failure> open(const QString& path);
  ~VideoFrameReader();

  // NaN when the file does not say.
  double durationSeconds() const;
  // The picture size once turned upright; empty for a file without a
  // picture track, which gives no pictures.
  QSize uprightSize() const;

  // The frame whose time is nearest to `seconds` within `toleranceSeconds`
  // either side (infinity allows any), else the frame on screen at that
  // moment; none past the end of the track. Asking for times in increasing
  // order decodes the file once from start to end.
  std::optional<QImage> frameAt(double seconds, double toleranceSeconds, QSize size);

 private:
  explicit VideoFrameReader(std::unique_ptr<VideoDecoder> decoder);
  void moveTo(double seconds);
  const DecodedFrame* pick(double seconds, double toleranceSeconds) const;
  QImage uprightImage(const DecodedFrame& decoded, QSize size);

  std::unique_ptr<VideoDecoder> decoder_;
  // The decoded frames either side of the last time asked for: the last one
  // at or before it and the first one after it.
  std::unique_ptr<DecodedFrame> before_;
  std::unique_ptr<DecodedFrame> after_;
  // Where decoding last began: the start of the file (minus infinity) or
  // the last seek; earlier times need a new seek.
  double decodedFrom_;
  SwsContext* scaler_ = nullptr;
};
