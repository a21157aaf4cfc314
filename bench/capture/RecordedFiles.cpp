/*
 * Reads recorded files through libavformat to count their video pictures, find the time of the
 * first picture and name the kinds of their streams. pictureTimesIn reads every packet of the best
 * video stream and keeps the presentation times; framesIn hands those to framesAt, and
 * firstPictureSeconds takes the least of them. Each function opens the file on its own through
 * OpenedFile, which closes it on every return path. A file that cannot be opened or probed gives
 * empty times, or "unreadable" for its streams.
 */
#include "RecordedFiles.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

namespace {

// Opened with its streams probed; closed when it goes.
struct OpenedFile {
  explicit OpenedFile(const std::string& path) {
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return;
    // When probing fails, the file is closed at once, which leaves format null, so callers need to
    // test only format.
    if (avformat_find_stream_info(format, nullptr) < 0) avformat_close_input(&format);
  }
  ~OpenedFile() { avformat_close_input(&format); }
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  AVFormatContext* format = nullptr;
};

std::string kindOf(const AVCodecParameters& stream) {
  std::string kind = avcodec_get_name(stream.codec_id);
  // For an unknown profile avcodec_profile_name gives null, and the kind is then the codec name
  // alone, followed by the pixel format for video.
  if (const char* profile = avcodec_profile_name(stream.codec_id, stream.profile)) kind += std::string(" ") + profile;
  if (stream.codec_type == AVMEDIA_TYPE_VIDEO) {
    const char* pixels = av_get_pix_fmt_name(static_cast<AVPixelFormat>(stream.format));
    kind += std::string(" ") + (pixels ? pixels : "unknown pixels");
  }
  return kind;
}

// The presentation times of the video track's pictures, in its time base.
struct PictureTimes {
  std::vector<int64_t> times;
  double secondsPerUnit = 0;
};

PictureTimes pictureTimesIn(const std::string& path) {
  const OpenedFile file(path);
  if (!file.format) return {};
  const int video = av_find_best_stream(file.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (video < 0) return {};
  // The time base as seconds per unit: 1/90000 gives about 0.0000111.
  PictureTimes pictures{{}, av_q2d(file.format->streams[video]->time_base)};
  AVPacket* packet = av_packet_alloc();
  while (av_read_frame(file.format, packet) >= 0) {
    // Packets come in file order, so the times need not be rising, and packets without a
    // presentation time are left out; framesAt and the minimum below do not need sorted times.
    if (packet->stream_index == video && packet->pts != AV_NOPTS_VALUE) pictures.times.push_back(packet->pts);
    av_packet_unref(packet);
  }
  av_packet_free(&packet);
  return pictures;
}

}  // namespace

FileFrames framesIn(const std::string& path, int fps) {
  const PictureTimes pictures = pictureTimesIn(path);
  return framesAt(pictures.times, pictures.secondsPerUnit, fps);
}

std::optional<double> firstPictureSeconds(const std::string& path) {
  const PictureTimes pictures = pictureTimesIn(path);
  // Nothing for a file that cannot be read or has no timed video picture.
  if (pictures.times.empty()) return std::nullopt;
  return static_cast<double>(*std::min_element(pictures.times.begin(), pictures.times.end())) *
         pictures.secondsPerUnit;
}

std::string streamKindsIn(const std::string& path, Streams streams) {
  const OpenedFile file(path);
  if (!file.format) return "unreadable";
  // In one order: files of the same kind may hold their streams in another.
  std::set<std::string> each;
  for (unsigned i = 0; i < file.format->nb_streams; ++i) {
    const AVCodecParameters& stream = *file.format->streams[i]->codecpar;
    // With Streams::all every stream counts, otherwise only video ones; streams of the same kind
    // collapse into one entry.
    if (streams == Streams::all || stream.codec_type == AVMEDIA_TYPE_VIDEO) each.insert(kindOf(stream));
  }
  std::string kinds;
  for (const std::string& kind : each) kinds += (kinds.empty() ? "" : ", ") + kind;
  return kinds.empty() ? "no streams" : kinds;
}
