#include "platform/media/ffmpeg/VideoDecoder.h"

extern "C" {
#include <libavutil/display.h>
}

#include <cmath>
#include <limits>

namespace {

// Cover art of an audio file comes as a one-picture "video" stream; it is no
// picture track.
AVStream* pictureTrack(AVFormatContext* format) {
  const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) return nullptr;
  AVStream* stream = format->streams[index];
  return (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) ? nullptr : stream;
}

}  // namespace

std::unique_ptr<VideoDecoder> VideoDecoder::open(const QString& path, int& error) {
  InputFormatPtr format = openMediaFile(path, error);
  if (!format) return nullptr;
  AVStream* stream = pictureTrack(format.get());
  CodecContextPtr codec = stream ? openStreamDecoder(stream) : nullptr;
  if (!codec) stream = nullptr;
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(format), stream, std::move(codec)));
}

VideoDecoder::VideoDecoder(InputFormatPtr format, AVStream* stream, CodecContextPtr codec)
    : format_(std::move(format)), stream_(stream), codec_(std::move(codec)), packet_(av_packet_alloc()) {
  if (!stream_) return;
  if (stream_->start_time != AV_NOPTS_VALUE) startTimestamp_ = stream_->start_time;
  const AVRational rate = av_guess_frame_rate(format_.get(), stream_, nullptr);
  if (rate.num > 0 && rate.den > 0) fallbackFrameSeconds_ = av_q2d(av_inv_q(rate));
}

double VideoDecoder::durationSeconds() const { return ::durationSeconds(format_.get()); }

QSize VideoDecoder::storedSize() const {
  if (!stream_) return {};
  return {stream_->codecpar->width, stream_->codecpar->height};
}

int VideoDecoder::clockwiseRotation() const {
  if (!stream_) return 0;
  const auto* matrix =
      reinterpret_cast<const int32_t*>(av_stream_get_side_data(stream_, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
  if (!matrix) return 0;
  // FFmpeg gives the angle counter-clockwise; only quarter turns are honoured.
  const double counterClockwise = av_display_rotation_get(matrix);
  if (!std::isfinite(counterClockwise)) return 0;
  const long quarters = std::lround(-counterClockwise / 90.0);
  return static_cast<int>(((quarters % 4) + 4) % 4) * 90;
}

void VideoDecoder::seek(double seconds) {
  if (!stream_) return;
  const int64_t target =
      startTimestamp_ + av_rescale_q(std::llround(seconds * AV_TIME_BASE), AV_TIME_BASE_Q, stream_->time_base);
  // Lands on the key frame at or before the target; the frames up to the
  // target are decoded and passed over by the caller.
  avformat_seek_file(format_.get(), stream_->index, std::numeric_limits<int64_t>::min(), target, target, 0);
  avcodec_flush_buffers(codec_.get());
  previousEnd_ = seconds;
}

std::optional<DecodedFrame> VideoDecoder::next() {
  if (!stream_) return std::nullopt;
  FramePtr frame(av_frame_alloc());
  while (true) {
    const int received = avcodec_receive_frame(codec_.get(), frame.get());
    if (received == 0) break;
    if (received != AVERROR(EAGAIN)) return std::nullopt;
    if (av_read_frame(format_.get(), packet_.get()) < 0) {
      avcodec_send_packet(codec_.get(), nullptr);  // drains the frames the decoder still holds
      continue;
    }
    // A damaged packet is skipped; the decoder picks up at the next one.
    if (packet_->stream_index == stream_->index) avcodec_send_packet(codec_.get(), packet_.get());
    av_packet_unref(packet_.get());
  }
  DecodedFrame decoded;
  // A frame without a time of its own follows the one before it.
  decoded.time = frame->best_effort_timestamp == AV_NOPTS_VALUE
                     ? previousEnd_
                     : secondsOf(frame->best_effort_timestamp - startTimestamp_);
  decoded.end = decoded.time + (frame->pkt_duration > 0 ? secondsOf(frame->pkt_duration) : fallbackFrameSeconds_);
  decoded.frame = std::move(frame);
  previousEnd_ = decoded.end;
  return decoded;
}

double VideoDecoder::secondsOf(int64_t ticks) const {
  // Divided, not multiplied by a rounded reciprocal, so that a frame at 0.1 s
  // is exactly at 0.1 s.
  return static_cast<double>(ticks) * stream_->time_base.num / stream_->time_base.den;
}
