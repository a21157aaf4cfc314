#include "platform/media/ffmpeg/VideoTrackStock.h"

#include "platform/media/ffmpeg/EncoderMemory.h"

#include <QtDebug>

namespace {

// Outside the stock's lock: letting go of an encoder takes a while.
void letGo(std::unique_ptr<PreparedVideoTrack> track) {
  if (!track) return;
  track.reset();
  returnFreedEncoderMemory();
}

}  // namespace

VideoTrackStock::VideoTrackStock(Maker maker) : maker_(std::move(maker)) {}

VideoTrackStock::~VideoTrackStock() {
  std::lock_guard lock(mutex_);
  wanted_.reset();
}

void VideoTrackStock::prepare(const std::optional<VideoTrackSettings>& settings) {
  std::unique_ptr<PreparedVideoTrack> replaced;
  {
    std::lock_guard lock(mutex_);
    wanted_ = settings;
    if (ready_ && ready_->settings != settings) replaced = std::move(ready_);
    // A track being made asks whether it is still wanted between its steps.
    if (settings && !ready_ && making_ != settings && !makerAsked_) {
      makerAsked_ = true;
      makerQueue_.async([this] { makeWanted(); });
    }
  }
  letGo(std::move(replaced));
}

std::unique_ptr<PreparedVideoTrack> VideoTrackStock::take(const VideoTrackSettings& settings) {
  std::unique_ptr<PreparedVideoTrack> taken;
  {
    std::unique_lock lock(mutex_);
    // One being made for other settings is given up, not waited for.
    if (making_ != settings) wanted_.reset();
    handOverAsked_ = making_ == settings;
    madeOrGivenUp_.wait(lock, [&] { return making_ != settings; });
    handOverAsked_ = false;
    wanted_.reset();
    taken = std::move(ready_);
  }
  if (taken && taken->settings != settings) letGo(std::move(taken));
  return taken;
}

void VideoTrackStock::makeWanted() {
  for (;;) {
    VideoTrackSettings settings;
    {
      std::lock_guard lock(mutex_);
      // What is ready is what is wanted: prepare() lets any other go.
      if (!wanted_ || ready_) {
        makerAsked_ = false;
        return;
      }
      settings = *wanted_;
      making_ = settings;
    }
    makeOne(settings);
  }
}

void VideoTrackStock::makeOne(const VideoTrackSettings& settings) {
  QString error;
  std::unique_ptr<PreparedVideoTrack> made = maker_(settings, error, [this, &settings] {
    using Making = PreparedVideoTrack::Making;
    std::lock_guard lock(mutex_);
    if (wanted_ != settings) return Making::giveUp;
    return handOverAsked_ ? Making::handOver : Making::goOn;
  });
  std::unique_ptr<PreparedVideoTrack> unkept;
  {
    std::lock_guard lock(mutex_);
    making_.reset();
    if (wanted_ == settings && made) {
      ready_ = std::move(made);
    } else if (wanted_ == settings && !error.isEmpty()) {
      // A refusal is left to the writer that asks for these settings, which
      // reports it then. A track given up and wanted again is made again.
      qWarning() << "media writer: could not prepare a video track:" << error;
      wanted_.reset();
    }
    unkept = std::move(made);
    madeOrGivenUp_.notify_all();
  }
  letGo(std::move(unkept));
}
