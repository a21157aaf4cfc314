/*
 * Small FFmpeg helpers shared by the readers and writers: error text, opening a file and a stream
 * decoder, duration in seconds, and filling a three-plane picture with one value.
 */
#include "platform/media/ffmpeg/FfmpegSupport.h"

#include <QFile>

#include <cstring>
#include <limits>

QString ffmpegErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return QString::fromUtf8(text);
}

CodecContextPtr openStreamDecoder(const AVStream* stream) {
  const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!decoder) return nullptr;
  CodecContextPtr codec(avcodec_alloc_context3(decoder));
  // On either failure the CodecContextPtr frees the half-made context.
  if (!codec || avcodec_parameters_to_context(codec.get(), stream->codecpar) < 0) return nullptr;
  codec->pkt_timebase = stream->time_base;
  codec->thread_count = 0;  // as many as the decoder likes
  if (avcodec_open2(codec.get(), decoder, nullptr) < 0) return nullptr;
  return codec;
}

InputFormatPtr openMediaFile(const QString& path, int& error) {
  AVFormatContext* opened = nullptr;
  // QFile::encodeName turns the path into the local 8-bit form FFmpeg's file functions take.
  error = avformat_open_input(&opened, QFile::encodeName(path).constData(), nullptr, nullptr);
  if (error < 0) return nullptr;
  InputFormatPtr format(opened);
  error = avformat_find_stream_info(format.get(), nullptr);
  // Returning null lets the handle close the input that was opened.
  if (error < 0) return nullptr;
  return format;
}

double durationSeconds(const AVFormatContext* format) {
  if (format->duration == AV_NOPTS_VALUE) return std::numeric_limits<double>::quiet_NaN();
  return static_cast<double>(format->duration) / AV_TIME_BASE;
}

void fillPlanes(AVFrame& picture, uint8_t value) {
  for (int plane = 0; plane < 3; ++plane) {
    // Chroma planes have half the rows, rounded up: a height of 5 gives 3 rows there.
    const int rows = plane == 0 ? picture.height : (picture.height + 1) / 2;
    std::memset(picture.data[plane], value, static_cast<size_t>(picture.linesize[plane]) * rows);
  }
}
