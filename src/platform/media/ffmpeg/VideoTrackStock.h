#pragma once

#include "core/SerialQueue.h"
#include "platform/media/MediaFileWriter.h"
#include "platform/media/ffmpeg/PreparedVideoTrack.h"

#include <memory>
#include <mutex>
#include <optional>

// One video track made ahead on a thread of its own, for the next writer
// whose track has the same settings. Any thread may ask for one or take it.
class VideoTrackStock {
 public:
  // Makes a track of `settings` unless one is made or being made already;
  // returns at once.
  void prepare(const VideoTrackSettings& settings);
  // The track made for `settings`, after what is being made; none when
  // there is none. A track of other settings goes all the same.
  std::unique_ptr<PreparedVideoTrack> take(const VideoTrackSettings& settings);

 private:
  std::mutex mutex_;
  std::unique_ptr<PreparedVideoTrack> ready_;
  std::optional<VideoTrackSettings> pending_;
  // Declared last: its thread ends before what it fills goes.
  SerialQueue making_{"media.prepare"};
};
