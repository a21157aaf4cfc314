#pragma once

#include <QString>

#include <cstdint>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
}

// Owning handles for the FFmpeg objects the writers and readers keep, freed the FFmpeg way.
struct CodecContextDeleter {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct AudioFifoDeleter {
  void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using AudioFifoPtr = std::unique_ptr<AVAudioFifo, AudioFifoDeleter>;
struct InputFormatDeleter {
  void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
using InputFormatPtr = std::unique_ptr<AVFormatContext, InputFormatDeleter>;

// A media file opened for reading, its streams found; null, with FFmpeg's
// error code in `error`, when it cannot be read.
InputFormatPtr openMediaFile(const QString& path, int& error);
// The file's playing time in seconds; NaN when the container does not say.
double durationSeconds(const AVFormatContext* format);

// An opened decoder for the stream of a file being read; null when FFmpeg
// has none for its codec or cannot open it.
CodecContextPtr openStreamDecoder(const AVStream* stream);

// Sets every sample of an I420 picture, its padding included, to `value`.
void fillPlanes(AVFrame& picture, uint8_t value);

// The readable text of an FFmpeg error code, e.g. "No space left on device".
QString ffmpegErrorText(int code);
