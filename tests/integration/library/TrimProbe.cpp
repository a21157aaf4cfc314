/*
 * Opens a media file with FFmpeg and reports what it holds at three depths: the codec parameters
 * of every stream, the raw packets of the first stream of a given type, and the decoded pictures
 * of the first video stream with every plane's pixels. Each function opens its own format context
 * through openMediaFile and frees everything on return. A file that will not open, or has no
 * stream of the asked type, gives an empty vector rather than an error, so a source and its
 * trimmed copy can be compared field by field.
 */
#include "TrimProbe.h"

#include "platform/media/ffmpeg/FfmpegSupport.h"

extern "C" {
#include <libavutil/imgutils.h>
}

namespace {

// Returns the index of the first stream of `type` in file order, or -1 when the file has none,
// which the callers turn into an empty result.
int firstStreamOf(const AVFormatContext* format, AVMediaType type) {
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    if (format->streams[i]->codecpar->codec_type == type) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

std::vector<StreamFacts> streamFactsOf(const QString& path) {
  std::vector<StreamFacts> facts;
  int error = 0;
  const InputFormatPtr format = openMediaFile(path, error);
  if (!format) return facts;
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    const AVCodecParameters* codec = format->streams[i]->codecpar;
    // Extradata is copied as raw bytes, so parameter sets that differ in a single byte make two
    // StreamFacts unequal; the channel count comes from ch_layout.
    facts.push_back({codec->codec_type, codec->codec_id, codec->codec_tag, codec->profile,
                     QByteArray(reinterpret_cast<const char*>(codec->extradata), codec->extradata_size), codec->width,
                     codec->height, codec->sample_rate, codec->ch_layout.nb_channels});
  }
  return facts;
}

std::vector<PacketFacts> packetsOf(const QString& path, AVMediaType type) {
  std::vector<PacketFacts> packets;
  int error = 0;
  const InputFormatPtr format = openMediaFile(path, error);
  if (!format) return packets;
  const int stream = firstStreamOf(format.get(), type);
  if (stream < 0) return packets;
  const AVRational timeBase = format->streams[stream]->time_base;
  const PacketPtr packet(av_packet_alloc());
  while (av_read_frame(format.get(), packet.get()) >= 0) {
    if (packet->stream_index == stream) {
      // The pts is scaled by the stream's time base into seconds, e.g. pts 3003 at 1/90000 gives
      // about 0.0334 s.
      packets.push_back({packet->pts * av_q2d(timeBase), (packet->flags & AV_PKT_FLAG_KEY) != 0,
                         QByteArray(reinterpret_cast<const char*>(packet->data), packet->size)});
    }
    // Every packet is unreferenced, including those of other streams, so the one allocated packet
    // can be reused on the next read.
    av_packet_unref(packet.get());
  }
  return packets;
}

std::vector<ShownPicture> shownPictures(const QString& path) {
  std::vector<ShownPicture> pictures;
  int error = 0;
  const InputFormatPtr format = openMediaFile(path, error);
  if (!format) return pictures;
  const int stream = firstStreamOf(format.get(), AVMEDIA_TYPE_VIDEO);
  if (stream < 0) return pictures;
  const CodecContextPtr decoder = openStreamDecoder(format->streams[stream]);
  if (!decoder) return pictures;
  const AVRational timeBase = format->streams[stream]->time_base;
  const PacketPtr packet(av_packet_alloc());
  const FramePtr frame(av_frame_alloc());
  // Drains every frame the decoder has ready, packing all planes at alignment 1 so the bytes
  // depend only on pixel values, not on line padding.
  const auto receive = [&] {
    while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
      const auto format = static_cast<AVPixelFormat>(frame->format);
      // For yuv420p at 640x360 this is 640*360 luma plus two quarter-size chroma planes: 345600
      // bytes.
      QByteArray pixels(av_image_get_buffer_size(format, frame->width, frame->height, 1), Qt::Uninitialized);
      av_image_copy_to_buffer(reinterpret_cast<uint8_t*>(pixels.data()), static_cast<int>(pixels.size()),
                              frame->data, frame->linesize, format, frame->width, frame->height, 1);
      pictures.push_back({frame->best_effort_timestamp * av_q2d(timeBase), pixels});
      av_frame_unref(frame.get());
    }
  };
  while (av_read_frame(format.get(), packet.get()) >= 0) {
    if (packet->stream_index == stream) avcodec_send_packet(decoder.get(), packet.get());
    av_packet_unref(packet.get());
    // Draining after each packet keeps the decoder's output queue from filling while input is
    // still being sent.
    receive();
  }
  // A null packet puts the decoder into draining mode, so it hands over the pictures it held back
  // for reordering; the last receive collects them.
  avcodec_send_packet(decoder.get(), nullptr);
  receive();
  return pictures;
}
