/*
 * FFmpeg helpers that read back files written by the tests and measure what is in them. openInput
 * and openDecoder wrap libavformat and libavcodec setup in unique_ptrs with deleters, so every
 * early return frees what was opened. decodeStream runs the send/receive decoder loop and hands
 * each frame to a callback; decodeAudioChannel and decodeVideo build their results through it.
 * probeMovie gathers per-stream parameters and packet counts, and seekVideo reports where a
 * backward seek lands. topLevelBoxes walks MP4 box headers directly with QFile, and finishedMovie
 * uses it to refuse files that still contain fragments.
 */
#include "MediaProbe.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

struct InputDeleter {
  // The FFmpeg free functions take a pointer to the pointer, so each deleter passes the address of
  // its own copy.
  void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
using Input = std::unique_ptr<AVFormatContext, InputDeleter>;

struct CodecDeleter {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
using Codec = std::unique_ptr<AVCodecContext, CodecDeleter>;

struct PacketDeleter {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameDeleter {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

Input openInput(const QString& path) {
  AVFormatContext* format = nullptr;
  // On failure avformat_open_input frees the context itself, so there is nothing to wrap; the path
  // is encoded for the local file system.
  if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0) return nullptr;
  // Owned before stream probing, so a failure there still closes the input when the nullptr is
  // returned.
  Input input(format);
  if (avformat_find_stream_info(format, nullptr) < 0) return nullptr;
  return input;
}

Codec openDecoder(const AVStream* stream) {
  const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!decoder) return nullptr;
  Codec codec(avcodec_alloc_context3(decoder));
  avcodec_parameters_to_context(codec.get(), stream->codecpar);
  // The stream's time base is given to the decoder so frame timestamps keep the same units as the
  // packets.
  codec->pkt_timebase = stream->time_base;
  if (avcodec_open2(codec.get(), decoder, nullptr) < 0) return nullptr;
  return codec;
}

// Feeds every packet of `stream` to its decoder, to the end or to the first
// damaged spot, and hands each decoded frame to `take`.
template <typename Take>
void decodeStream(AVFormatContext* input, int stream, Take take) {
  Codec codec = openDecoder(input->streams[stream]);
  // Without a usable decoder, take is never called and callers return their empty results.
  if (!codec) return;
  std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
  std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
  auto drain = [&] {
    while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
      take(frame.get(), input->streams[stream]->time_base);
      av_frame_unref(frame.get());
    }
  };
  while (av_read_frame(input, packet.get()) >= 0) {
    const bool ours = packet->stream_index == stream;
    // Packets of other streams are read and dropped; sent stays 0 for them, so they never stop the
    // loop.
    const int sent = ours ? avcodec_send_packet(codec.get(), packet.get()) : 0;
    av_packet_unref(packet.get());
    // The first packet the decoder rejects ends reading, but the flush below still yields the
    // frames already accepted.
    if (sent < 0) break;
    if (ours) drain();
  }
  // A null packet puts the decoder into draining, which releases frames it was still holding back.
  avcodec_send_packet(codec.get(), nullptr);
  drain();
}

}  // namespace

// Returns a pointer into streams, valid only while the vector is left unchanged; null when no
// stream has the type.
const ProbedStream* ProbedMovie::first(AVMediaType type) const {
  for (const ProbedStream& stream : streams) {
    if (stream.type == type) return &stream;
  }
  return nullptr;
}

int ProbedMovie::count(AVMediaType type) const {
  int found = 0;
  for (const ProbedStream& stream : streams) found += stream.type == type;
  return found;
}

std::optional<ProbedMovie> probeMovie(const QString& path) {
  Input input = openInput(path);
  if (!input) return std::nullopt;
  ProbedMovie movie;
  if (const AVDictionaryEntry* brand = av_dict_get(input->metadata, "major_brand", nullptr, 0)) {
    movie.majorBrand = brand->value;
  }
  // Duration is in AV_TIME_BASE units, for example 2500000 becomes 2.5 s; zero or unknown gives 0.
  movie.duration = input->duration > 0 ? input->duration / double(AV_TIME_BASE) : 0;
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVStream* stream = input->streams[i];
    const AVCodecParameters* parameters = stream->codecpar;
    ProbedStream probed;
    probed.type = parameters->codec_type;
    probed.codec = avcodec_get_name(parameters->codec_id);
    probed.profile = parameters->profile;
    probed.codecTag = parameters->codec_tag;
    probed.width = parameters->width;
    probed.height = parameters->height;
    // A zero denominator means the rate is unknown, which is reported as 0 instead of dividing by
    // zero.
    probed.frameRate = stream->avg_frame_rate.den ? av_q2d(stream->avg_frame_rate) : 0;
    probed.duration = stream->duration > 0 ? stream->duration * av_q2d(stream->time_base) : 0;
    probed.start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time * av_q2d(stream->time_base) : 0;
    probed.sampleRate = parameters->sample_rate;
    probed.channels = parameters->ch_layout.nb_channels;
    movie.streams.push_back(probed);
  }
  std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
  while (av_read_frame(input.get(), packet.get()) >= 0) {
    // Indexing works because streams were pushed in nb_streams order; counting packets reads the
    // whole file.
    ++movie.streams[packet->stream_index].packets;
    av_packet_unref(packet.get());
  }
  return movie;
}

std::vector<float> decodeAudioChannel(const QString& path, int channel) {
  std::vector<float> samples;
  Input input = openInput(path);
  if (!input) return samples;
  const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (stream < 0) return samples;
  decodeStream(input.get(), stream, [&](const AVFrame* frame, AVRational) {
    // Only planar float frames that have the requested channel contribute samples; others are
    // skipped silently.
    if (frame->format != AV_SAMPLE_FMT_FLTP || channel >= frame->ch_layout.nb_channels) return;
    const auto* data = reinterpret_cast<const float*>(frame->extended_data[channel]);
    samples.insert(samples.end(), data, data + frame->nb_samples);
  });
  return samples;
}

DecodedVideo decodeVideo(const QString& path) {
  DecodedVideo decoded;
  Input input = openInput(path);
  if (!input) return decoded;
  const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (stream < 0) return decoded;
  decodeStream(input.get(), stream, [&](const AVFrame* frame, AVRational timeBase) {
    ++decoded.frames;
    // Frames without a timestamp still count, but add nothing to times or lastFrameTime.
    if (frame->best_effort_timestamp != AV_NOPTS_VALUE) {
      const double time = frame->best_effort_timestamp * av_q2d(timeBase);
      decoded.times.push_back(time);
      decoded.lastFrameTime = std::max(decoded.lastFrameTime, time);
    }
  });
  return decoded;
}

std::optional<double> seekVideo(const QString& path, double seconds) {
  Input input = openInput(path);
  if (!input) return std::nullopt;
  const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (stream < 0) return std::nullopt;
  const AVRational timeBase = input->streams[stream]->time_base;
  // Seconds become stream ticks, for example 1.5 s in a 1/15360 time base gives 23040.
  const int64_t target = static_cast<int64_t>(seconds / av_q2d(timeBase));
  if (av_seek_frame(input.get(), stream, target, AVSEEK_FLAG_BACKWARD) < 0) return std::nullopt;
  std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
  while (av_read_frame(input.get(), packet.get()) >= 0) {
    // The first video packet read after the seek is the key frame it landed on.
    if (packet->stream_index == stream) return packet->pts * av_q2d(timeBase);
    av_packet_unref(packet.get());
  }
  return std::nullopt;
}

std::optional<ProbedMovie> finishedMovie(const QString& path) {
  const std::vector<std::string> boxes = topLevelBoxes(path);
  // An unreadable or empty file, or any moof box, means the file has not yet been finished as a
  // plain movie.
  if (boxes.empty() || std::find(boxes.begin(), boxes.end(), "moof") != boxes.end()) return std::nullopt;
  return probeMovie(path);
}

std::vector<std::string> topLevelBoxes(const QString& path) {
  std::vector<std::string> boxes;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return boxes;
  const qint64 end = file.size();
  qint64 at = 0;
  // Each header holds a 4-byte big-endian size and a 4-character type, for example size 24 moves
  // the next read to offset 24.
  while (at + 8 <= end) {
    file.seek(at);
    const QByteArray header = file.read(16);
    if (header.size() < 8) break;
    auto byte = [&](int i) { return static_cast<uint64_t>(static_cast<uint8_t>(header[i])); };
    uint64_t size = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    // A size of 1 means the real size is the 64-bit value that follows the type.
    if (size == 1 && header.size() >= 16) {
      size = 0;
      for (int i = 8; i < 16; ++i) size = size << 8 | byte(i);
    } else if (size == 0) {
      size = static_cast<uint64_t>(end - at);  // runs to the end of the file
    }
    boxes.push_back(header.mid(4, 4).toStdString());
    // A size below 8 cannot hold its own header, so the walk stops there rather than loop; that
    // box's type is still listed.
    if (size < 8) break;
    at += static_cast<qint64>(size);
  }
  return boxes;
}

double rootMeanSquare(const std::vector<float>& samples, size_t begin, size_t end) {
  double sum = 0;
  for (size_t i = begin; i < end; ++i) sum += double(samples[i]) * samples[i];
  // An empty range gives 0 instead of dividing by zero.
  return end > begin ? std::sqrt(sum / double(end - begin)) : 0;
}

double zeroCrossingFrequency(const std::vector<float>& samples, size_t begin, size_t end, double sampleRate) {
  int crossings = 0;
  // Counts only negative-to-nonnegative steps, for example 100 crossings over 4800 samples at
  // 48000 Hz give 1000 Hz.
  for (size_t i = begin + 1; i < end; ++i) crossings += samples[i - 1] < 0 && samples[i] >= 0;
  return end > begin ? crossings * sampleRate / double(end - begin) : 0;
}
