/*
 * Gives still pictures of a video file at asked-for times, upright and at a chosen size, whether
 * the times go forward or back. frameAt() runs moveTo(), which decodes until before_ holds the
 * last frame at or before the time and after_ the first frame after it. pick() then chooses
 * between those two, and uprightImage() converts and rotates the result. Decoder position, both
 * held frames and the cached scaler are state shared across calls.
 */
#include "platform/media/VideoFrameReader.h"

#include "platform/media/ffmpeg/MediaTexts.h"
#include "platform/media/ffmpeg/VideoDecoder.h"

#include <QTransform>

extern "C" {
#include <libswscale/swscale.h>
}

#include <cmath>
#include <limits>

std::variant<std::unique_ptr<VideoFrameReader>, VideoFrameReader::Failure> VideoFrameReader::open(const QString& path) {
  int error = 0;
  std::unique_ptr<VideoDecoder> decoder = VideoDecoder::open(path, error);
  if (!decoder) return Failure{error, MediaTexts::ffmpegReason(error)};
  return std::unique_ptr<VideoFrameReader>(new VideoFrameReader(std::move(decoder)));
}

VideoFrameReader::VideoFrameReader(std::unique_ptr<VideoDecoder> decoder)
    : decoder_(std::move(decoder)), decodedFrom_(-std::numeric_limits<double>::infinity()) {}

VideoFrameReader::~VideoFrameReader() { sws_freeContext(scaler_); }

double VideoFrameReader::durationSeconds() const { return decoder_->durationSeconds(); }

QSize VideoFrameReader::uprightSize() const {
  const QSize stored = decoder_->storedSize();
  // A quarter turn swaps width and height; for example, 1920x1080 stored with a 90° rotation gives
  // 1080x1920.
  return decoder_->clockwiseRotation() % 180 ? stored.transposed() : stored;
}

std::optional<QImage> VideoFrameReader::frameAt(double seconds, double toleranceSeconds, QSize size) {
  if (!decoder_->hasVideo() || size.isEmpty()) return std::nullopt;
  moveTo(seconds);
  const DecodedFrame* picked = pick(seconds, toleranceSeconds);
  if (!picked) return std::nullopt;
  QImage image = uprightImage(*picked, size);
  if (image.isNull()) return std::nullopt;
  return image;
}

void VideoFrameReader::moveTo(double seconds) {
  // Frames before before_ have been passed over. A time earlier than before_, or than where
  // decoding began when no frame is held, needs a seek; a later time just decodes further.
  const double earliestReachable = before_ ? before_->time : decodedFrom_;
  if (seconds < earliestReachable) {
    decoder_->seek(seconds);
    before_.reset();
    after_.reset();
    decodedFrom_ = seconds;
  }
  // Stops once after_ is past `seconds`. At the end of the stream after_ stays empty and before_
  // keeps the last frame.
  while (true) {
    if (!after_) {
      std::optional<DecodedFrame> next = decoder_->next();
      if (!next) return;
      after_ = std::make_unique<DecodedFrame>(std::move(*next));
    }
    if (after_->time > seconds) return;
    before_ = std::move(after_);
  }
}

const DecodedFrame* VideoFrameReader::pick(double seconds, double toleranceSeconds) const {
  const DecodedFrame* nearest = nullptr;
  double nearestDistance = std::numeric_limits<double>::infinity();
  for (const DecodedFrame* candidate : {before_.get(), after_.get()}) {
    if (!candidate) continue;
    const double distance = std::abs(candidate->time - seconds);
    if (distance <= toleranceSeconds && distance < nearestDistance) {
      nearest = candidate;
      nearestDistance = distance;
    }
  }
  // Falls back to before_ while its span still covers the time. With a tolerance of 0.01, frames
  // at 1.0 (ending 1.04) and 1.04, and a request for 1.02: both frames are 0.02 away, so before_
  // is returned.
  if (nearest) return nearest;
  if (before_ && seconds < before_->end) return before_.get();
  return nullptr;
}

QImage VideoFrameReader::uprightImage(const DecodedFrame& decoded, QSize size) {
  const int rotation = decoder_->clockwiseRotation();
  // Scales to the size before rotation, so the rotated image has the size asked for.
  const QSize stored = rotation % 180 ? size.transposed() : size;
  const AVFrame& frame = *decoded.frame;
  scaler_ =
      sws_getCachedContext(scaler_, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), stored.width(),
                           stored.height(), AV_PIX_FMT_RGB32, SWS_BICUBIC, nullptr, nullptr, nullptr);
  if (!scaler_) return {};
  // Decode YUV with the matrix and range the track declares; the default
  // (BT.601, limited range) is right only for some of them.
  const int* coefficients = sws_getCoefficients(frame.colorspace);
  // Output is full range; brightness, contrast and saturation are neutral, since 1 << 16 is 1.0 in
  // 16.16 fixed point.
  sws_setColorspaceDetails(scaler_, coefficients, frame.color_range == AVCOL_RANGE_JPEG, coefficients, 1, 0, 1 << 16,
                           1 << 16);
  // AV_PIX_FMT_RGB32 is QImage's ARGB32: one native-endian 0xAARRGGBB word.
  QImage image(stored, QImage::Format_ARGB32);
  uint8_t* const planes[4] = {image.bits(), nullptr, nullptr, nullptr};
  const int strides[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
  sws_scale(scaler_, frame.data, frame.linesize, 0, frame.height, planes, strides);
  if (rotation == 0) return image;
  return image.transformed(QTransform().rotate(rotation));
}
