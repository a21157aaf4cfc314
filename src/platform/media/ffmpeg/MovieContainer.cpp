/*
 * Tells the container kind from a file's extension and picks the FFmpeg muxer for it. The video
 * and audio checks ask that muxer, through avformat_query_codec, whether it can hold a codec. The
 * muxer for .m4v depends on whether the video is HEVC, so the video codec must be chosen before
 * muxerName or takesAudio is asked.
 */
#include "platform/media/ffmpeg/MovieContainer.h"

#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

std::optional<MovieContainer> MovieContainer::forPath(const QString& path) {
  const QString extension = QFileInfo(path).suffix().toLower();
  if (extension == u"mp4") return MovieContainer(Kind::mp4);
  if (extension == u"mov") return MovieContainer(Kind::mov);
  if (extension == u"m4v") return MovieContainer(Kind::m4v);
  if (extension == u"m4a") return MovieContainer(Kind::m4a);
  return std::nullopt;
}

const char* MovieContainer::muxerName(bool hevcVideo) const {
  switch (kind_) {
    case Kind::mp4:
      return "mp4";
    case Kind::mov:
      return "mov";
    case Kind::m4v:
      return hevcVideo ? "mp4" : "ipod";
    case Kind::m4a:
      return "ipod";
  }
  return "mp4";
}

bool MovieContainer::takesVideo(AVCodecID codec) const {
  if (kind_ == Kind::m4a) return false;
  const AVOutputFormat* format = av_guess_format(muxerName(codec == AV_CODEC_ID_HEVC), nullptr, nullptr);
  // avformat_query_codec answers 1 only when sure; 0 and a negative "unknown" both count as
  // refused.
  return format && avformat_query_codec(format, codec, FF_COMPLIANCE_NORMAL) == 1;
}

bool MovieContainer::takesAudio(AVCodecID codec, bool hevcVideo) const {
  const AVOutputFormat* format = av_guess_format(muxerName(hevcVideo), nullptr, nullptr);
  return format && avformat_query_codec(format, codec, FF_COMPLIANCE_NORMAL) == 1;
}
