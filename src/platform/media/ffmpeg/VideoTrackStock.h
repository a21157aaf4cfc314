#pragma once

#include "core/SerialQueue.h"
#include "platform/media/MediaFileWriter.h"
#include "platform/media/ffmpeg/PreparedVideoTrack.h"

#include <QString>

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The video tracks of the writers, opened and let go of on one thread of
// the stock's own: the track of the latest settings asked for is made
// ahead, one at a time, and a writer's own track is opened there when none
// was made for it. Whatever is let go of goes there too, before the next is
// opened, so that two encoders never hold their memory at once, and never
// on a caller's thread. Any thread may ask for one or take it.
class VideoTrackStock {
 public:
  using Maker = std::function<std::unique_ptr<PreparedVideoTrack>(
      const VideoTrackSettings& settings, QString& error, const PreparedVideoTrack::MakingCheck& check)>;

  // A track a writer took, or why none could be opened for it.
  struct Taken {
    std::unique_ptr<PreparedVideoTrack> track;
    QString error;
  };

  explicit VideoTrackStock(Maker maker = &PreparedVideoTrack::open);
  // A track being made is given up, not finished.
  ~VideoTrackStock();

  // The track the next writer most likely takes, or none to hold none.
  // Returns at once. Settings asked for and replaced before their making
  // began are never made; a track being made for them is given up between
  // its steps, and one ready for them is let go of.
  void prepare(const std::optional<VideoTrackSettings>& settings);
  // A track of `settings` for a writer, at once: ready when one was made
  // ahead for them; the one being made for them as soon as its encoder is
  // open, its warm-up cut short; otherwise one opened for the writer
  // without a warm-up, once what is ready or being made for other settings
  // has gone. Nothing more is made ahead until the next prepare().
  std::future<Taken> take(const VideoTrackSettings& settings);

 private:
  struct Request {
    VideoTrackSettings settings;
    std::promise<Taken> promise;
  };

  // On the stock's thread: lets go of what is unwanted, opens what writers
  // asked for, makes what is wanted ahead, until nothing is left to do.
  void work();
  void makeAhead(const VideoTrackSettings& settings);
  void startWork();

  const Maker maker_;
  std::mutex mutex_;
  std::optional<VideoTrackSettings> wanted_;
  std::optional<VideoTrackSettings> making_;  // ahead, on the stock's thread
  std::optional<std::promise<Taken>> handOver_;  // a writer waits for the track being made
  std::deque<Request> requests_;
  std::unique_ptr<PreparedVideoTrack> ready_;
  std::vector<std::unique_ptr<PreparedVideoTrack>> unwanted_;
  bool working_ = false;  // work() is queued or running
  // Declared last: its thread ends before what it uses goes.
  SerialQueue queue_{"media.prepare"};
};
