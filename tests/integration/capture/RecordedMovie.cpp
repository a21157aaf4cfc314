/*
 * Decodes a recorded file with FFmpeg into memory in one pass. Each video frame becomes an RGB32
 * QImage, optionally scaled, with its time in seconds. The first channel of planar float audio is
 * appended to one sample vector, with the time and rate of its first frame. read opens the file,
 * reads stream info and runs Decoder. The free functions compare pictures, and
 * haltsOfMovingPicture scans consecutive pictures for gaps and still stretches.
 */
#include "RecordedMovie.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

// Deleters that let unique_ptr release each FFmpeg object with its matching free call.
struct FormatClose {
  void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
struct CodecFree {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct PacketFree {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFree {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ScalerFree {
  void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFree>;

// Returns null when no decoder exists for the stream or it fails to open. pkt_timebase is copied
// so the frames' timestamps stay in the stream's time base, which secondsOf then applies.
CodecPtr openDecoder(const AVStream* stream) {
  const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!decoder) return nullptr;
  CodecPtr codec(avcodec_alloc_context3(decoder));
  avcodec_parameters_to_context(codec.get(), stream->codecpar);
  codec->pkt_timebase = stream->time_base;
  if (avcodec_open2(codec.get(), decoder, nullptr) < 0) return nullptr;
  return codec;
}

// A frame without a timestamp counts as 0 s. For example, 90000 in a 1/90000 time base gives 1 s.
double secondsOf(const AVFrame* frame, AVRational timeBase) {
  return frame->best_effort_timestamp == AV_NOPTS_VALUE ? 0 : frame->best_effort_timestamp * av_q2d(timeBase);
}

// Decodes both streams in one pass over the file.
class Decoder {
 public:
  Decoder(AVFormatContext* format, QSize pictureSize, RecordedMovie& movie)
      : format_(format), pictureSize_(pictureSize), movie_(movie) {
    // An index stays -1 when the file has no such stream. Its codec then stays null and run skips
    // that stream's packets.
    video_ = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    audio_ = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (video_ >= 0) videoCodec_ = openDecoder(format->streams[video_]);
    if (audio_ >= 0) audioCodec_ = openDecoder(format->streams[audio_]);
  }

  void run() {
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    while (av_read_frame(format_, packet.get()) >= 0) {
      if (packet->stream_index == video_ && videoCodec_) send(videoCodec_.get(), video_, packet.get());
      if (packet->stream_index == audio_ && audioCodec_) send(audioCodec_.get(), audio_, packet.get());
      av_packet_unref(packet.get());
    }
    // A null packet flushes each decoder, so frames it still holds come out after the last packet.
    if (videoCodec_) send(videoCodec_.get(), video_, nullptr);
    if (audioCodec_) send(audioCodec_.get(), audio_, nullptr);
  }

 private:
  void send(AVCodecContext* codec, int stream, const AVPacket* packet) {
    if (avcodec_send_packet(codec, packet) < 0) return;
    // Drains every frame the packet released. The loop stops once the decoder needs more input or
    // is finished.
    while (avcodec_receive_frame(codec, frame_.get()) == 0) {
      const double time = secondsOf(frame_.get(), format_->streams[stream]->time_base);
      if (stream == video_) {
        takePicture(time);
      } else {
        takeSound(time);
      }
      av_frame_unref(frame_.get());
    }
  }

  void takePicture(double time) {
    const AVFrame* frame = frame_.get();
    // An invalid size, which is the default, keeps the decoded width and height.
    const QSize size = pictureSize_.isValid() ? pictureSize_ : QSize(frame->width, frame->height);
    QImage image(size, QImage::Format_RGB32);
    // Unscaled pictures keep every pixel as decoded.
    const int filter = size == QSize(frame->width, frame->height) ? SWS_POINT : SWS_AREA;
    // The cached context is reused while the parameters stay the same. release and reset hand
    // ownership in and take back whichever context is returned.
    scaler_.reset(sws_getCachedContext(scaler_.release(), frame->width, frame->height,
                                       static_cast<AVPixelFormat>(frame->format), size.width(), size.height(),
                                       AV_PIX_FMT_BGRA, filter, nullptr, nullptr, nullptr));
    // BGRA output fills Format_RGB32's 32-bit pixels in its byte order on little-endian machines.
    uint8_t* planes[] = {image.bits()};
    const int strides[] = {static_cast<int>(image.bytesPerLine())};
    sws_scale(scaler_.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
    movie_.pictures.push_back({time, std::move(image)});
  }

  void takeSound(double time) {
    const AVFrame* frame = frame_.get();
    // Only planar float frames are kept, and only channel 0 of each.
    if (frame->format != AV_SAMPLE_FMT_FLTP) return;
    // The first kept frame fixes the start time and the rate used to place every later sample.
    if (movie_.sound.empty()) {
      movie_.soundStart = time;
      movie_.soundRate = frame->sample_rate;
    }
    const auto* samples = reinterpret_cast<const float*>(frame->extended_data[0]);
    movie_.sound.insert(movie_.sound.end(), samples, samples + frame->nb_samples);
  }

  AVFormatContext* format_;
  const QSize pictureSize_;
  RecordedMovie& movie_;
  int video_ = -1;
  int audio_ = -1;
  CodecPtr videoCodec_;
  CodecPtr audioCodec_;
  // One frame is reused for every decode; send unrefs it after each one.
  std::unique_ptr<AVFrame, FrameFree> frame_{av_frame_alloc()};
  std::unique_ptr<SwsContext, ScalerFree> scaler_;
};

// The largest single-channel difference, ignoring alpha. (10,20,30) against (12,50,29) gives 30.
int channelDistance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

}  // namespace

RecordedMovie RecordedMovie::read(const QString& path, QSize pictureSize) {
  RecordedMovie movie;
  AVFormatContext* opened = nullptr;
  if (avformat_open_input(&opened, QFile::encodeName(path).constData(), nullptr, nullptr) < 0) return movie;
  const std::unique_ptr<AVFormatContext, FormatClose> format(opened);
  if (avformat_find_stream_info(opened, nullptr) < 0) return movie;
  Decoder(opened, pictureSize, movie).run();
  return movie;
}

// Turns from into a sample index, rounding up; a time before soundStart starts at 0. With
// soundStart 0.02, rate 48000 and from 1.0, scanning starts at sample 47040. Returns -1 when no
// sample exceeds the threshold.
double RecordedMovie::firstSoundAbove(float threshold, double from) const {
  const double skipped = std::ceil((from - soundStart) * soundRate);
  const size_t first = skipped > 0 ? static_cast<size_t>(skipped) : 0;
  for (size_t i = first; i < sound.size(); ++i) {
    if (std::abs(sound[i]) > threshold) return soundStart + static_cast<double>(i) / soundRate;
  }
  return -1;
}

// rect is inclusive and must lie inside the image. The result is the mean channel level from 0 to
// 255, or 0 for an empty rect.
double meanBrightness(const QImage& image, const QRect& rect) {
  double sum = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      sum += qRed(pixel) + qGreen(pixel) + qBlue(pixel);
    }
  }
  return rect.isEmpty() ? 0 : sum / (3.0 * rect.width() * rect.height());
}

// The mean absolute channel difference over a's size; b must be at least that large. A null a
// gives 0.
double meanDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  }
  return a.isNull() ? 0 : sum / (3.0 * a.width() * a.height());
}

// A pixel counts when every channel lies within tolerance, inclusive.
int countNear(const QImage& image, QRgb colour, int tolerance) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += channelDistance(image.pixel(x, y), colour) <= tolerance;
  }
  return count;
}

std::ostream& operator<<(std::ostream& out, const PictureHalt& halt) {
  return out << (halt.noPicture ? "no picture" : "the picture stood still") << " from " << halt.from << " s to "
             << halt.to << " s";
}

// For each consecutive pair, a time gap above longest is reported as no picture, unless the
// earlier picture is still on purpose. A picture that differs by more than stillDifference, or
// follows one still on purpose, restarts the still stretch. Otherwise, once the stretch exceeds
// longest, it is reported. With identical pictures at 0, 0.1, 0.2 and 0.3 and longest 0.2, the
// halt {0, 0.3} appears at 0.3, and a further identical picture at 0.4 extends it to 0.4.
std::vector<PictureHalt> haltsOfMovingPicture(const std::vector<RecordedMovie::Picture>& pictures, double longest,
                                              double stillDifference,
                                              const std::function<bool(const QImage&)>& stillOnPurpose) {
  std::vector<PictureHalt> halts;
  if (pictures.empty()) return halts;
  double stillSince = pictures.front().time;
  for (size_t i = 1; i < pictures.size(); ++i) {
    const RecordedMovie::Picture& previous = pictures[i - 1];
    const RecordedMovie::Picture& picture = pictures[i];
    const bool resting = stillOnPurpose && stillOnPurpose(previous.image);
    if (!resting && picture.time - previous.time > longest) halts.push_back({previous.time, picture.time, true});
    if (resting || meanDifference(previous.image, picture.image) > stillDifference) {
      stillSince = picture.time;
    } else if (picture.time - stillSince > longest) {
      // One halt for the whole still stretch, however many pictures it has.
      if (!halts.empty() && !halts.back().noPicture && halts.back().from == stillSince) {
        halts.back().to = picture.time;
      } else {
        halts.push_back({stillSince, picture.time, false});
      }
    }
  }
  return halts;
}
