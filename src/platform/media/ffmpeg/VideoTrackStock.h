#pragma once

#include "core/SerialQueue.h"
#include "platform/media/MediaFileWriter.h"
#include "platform/media/ffmpeg/PreparedVideoTrack.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// One video track made ahead on a thread of its own, for the next writer
// whose track has the same settings. Only the latest settings asked for are
// made, one track at a time: a track of other settings, ready or being made,
// goes before the next is made, so that two encoders never hold their
// memory at once. Any thread may ask for one or take it.
class VideoTrackStock {
 public:
  using Maker = std::function<std::unique_ptr<PreparedVideoTrack>(
      const VideoTrackSettings& settings, QString& error, const PreparedVideoTrack::MakingCheck& check)>;

  explicit VideoTrackStock(Maker maker = &PreparedVideoTrack::open);
  // A track being made is given up, not finished.
  ~VideoTrackStock();

  // The track the next writer most likely takes, or none to hold none.
  // Returns at once. Settings asked for and replaced before their making
  // began are never made; a track being made for them is given up.
  void prepare(const std::optional<VideoTrackSettings>& settings);
  // The track ready for `settings`, or the one being made for them, handed
  // over as soon as its encoder is open, its warm-up cut short. Otherwise
  // none, at once; what is ready or being made for other settings goes.
  // Nothing more is made until the next prepare().
  std::unique_ptr<PreparedVideoTrack> take(const VideoTrackSettings& settings);

 private:
  // On the maker's thread: makes what is wanted until it is ready.
  void makeWanted();
  void makeOne(const VideoTrackSettings& settings);

  const Maker maker_;
  std::mutex mutex_;
  std::condition_variable madeOrGivenUp_;
  std::optional<VideoTrackSettings> wanted_;
  std::optional<VideoTrackSettings> making_;
  bool handOverAsked_ = false;  // a start waits for the track being made
  bool makerAsked_ = false;     // makeWanted() is queued or running
  std::unique_ptr<PreparedVideoTrack> ready_;
  // Declared last: its thread ends before what it fills goes.
  SerialQueue makerQueue_{"media.prepare"};
};
