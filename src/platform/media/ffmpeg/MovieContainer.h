#pragma once

#include <QString>

#include <optional>

extern "C" {
#include <libavcodec/codec_id.h>
}

// The kind of file a recording goes into, told by its extension.
class MovieContainer {
 public:
  enum class Kind { mp4, mov, m4v, m4a };

  explicit MovieContainer(Kind kind) : kind_(kind) {}
  // None for an extension other than mp4, mov, m4v or m4a (in any case).
  static std::optional<MovieContainer> forPath(const QString& path);

  Kind kind() const { return kind_; }
  // Whether the file can hold a video track of `codec`. An .m4a is audio
  // only: the ipod muxer would take video there, and players be confused.
  bool takesVideo(AVCodecID codec) const;
  // The FFmpeg muxer, once the video codec is known. The ipod muxer, the
  // one for .m4v, refuses HEVC, which the plain mp4 one takes.
  const char* muxerName(bool hevcVideo) const;
  // Whether the file, written by that muxer, can hold an audio track of `codec`.
  bool takesAudio(AVCodecID codec, bool hevcVideo) const;

 private:
  Kind kind_;
};
