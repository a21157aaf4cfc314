/*
 * Reads a recorded file with libavformat and lists, for each video and audio packet, its decode
 * time in milliseconds, plus a key flag per video packet. A file that cannot be opened yields
 * empty lists, and if the stream info cannot be found no packet is read.
 */
#include "RecordedStream.h"

#include <QFile>

#include <algorithm>

extern "C" {
#include <libavformat/avformat.h>
}

RecordedPacketTimes readPacketTimes(const QString& path) {
  RecordedPacketTimes times;
  AVFormatContext* input = nullptr;
  if (avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr) < 0) return times;
  if (avformat_find_stream_info(input, nullptr) >= 0) {
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(input, packet) >= 0) {
      const AVStream* stream = input->streams[packet->stream_index];
      // The decode time is rescaled from the stream's time base to milliseconds; with a 1/90000
      // base, a dts of 90000 becomes 1000.
      const int64_t ms = av_rescale_q(packet->dts, stream->time_base, AVRational{1, 1000});
      if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
        times.videoMs.push_back(ms);
        times.videoKey.push_back((packet->flags & AV_PKT_FLAG_KEY) != 0);
      } else if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
        times.audioMs.push_back(ms);
      }
      av_packet_unref(packet);
    }
    av_packet_free(&packet);
  }
  avformat_close_input(&input);
  return times;
}

// Uses the default less-than, so equal neighbours pass and an empty list passes.
bool nonDecreasing(const std::vector<int64_t>& times) { return std::is_sorted(times.begin(), times.end()); }
