#pragma once

#include "platform/media/MediaFileWriter.h"
#include "platform/media/ffmpeg/PictureConverter.h"
#include "platform/media/ffmpeg/VideoEncoder.h"

#include <QString>

#include <functional>
#include <memory>

// What a video track needs before its first picture: the open encoder,
// warmed up (VideoEncoder::warmUp), and the converted pictures a steady
// recording cycles through, their memory touched. That takes a quarter of a
// second to a second on a quiet machine (x264 at 1080p30 to x265 at
// 1080p60) and far longer on a busy one, which is why a writer can be given
// one made ahead.
struct PreparedVideoTrack {
  // Asked between the steps of making a track ahead: go on, hand it over as
  // it is now (a start is waiting for it), or give it up.
  enum class Making { goOn, handOver, giveUp };
  using MakingCheck = std::function<Making()>;

  // Warmed up as long as `check` says go on; without a check, as for a
  // writer that found none made ahead, not at all. Only a track warmed to
  // the end has its pictures. Null when the encoder refuses the settings,
  // with the reason in `error`, or when the track was given up, with
  // `error` left empty.
  static std::unique_ptr<PreparedVideoTrack> open(const VideoTrackSettings& settings, QString& error,
                                                  const MakingCheck& check = {});

  virtual ~PreparedVideoTrack() = default;

  VideoTrackSettings settings;
  std::unique_ptr<VideoEncoder> encoder;
  std::unique_ptr<PictureConverter> converter;  // none when cut short
};
