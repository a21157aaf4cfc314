#include "platform/media/ffmpeg/VideoTrackStock.h"

#include <QtDebug>

void VideoTrackStock::prepare(const VideoTrackSettings& settings) {
  {
    std::lock_guard lock(mutex_);
    if ((ready_ && ready_->settings == settings) || pending_ == settings) return;
    pending_ = settings;
  }
  making_.async([this, settings] {
    QString error;
    std::unique_ptr<PreparedVideoTrack> made = PreparedVideoTrack::open(settings, error);
    // A refusal is left to the writer that asks for these settings, which
    // reports it then.
    if (!made) qWarning() << "media writer: could not prepare a video track:" << error;
    std::unique_ptr<PreparedVideoTrack> replaced;
    std::lock_guard lock(mutex_);
    if (pending_ != settings) return;  // asked for other settings meanwhile
    pending_.reset();
    replaced = std::exchange(ready_, std::move(made));
  });
}

std::unique_ptr<PreparedVideoTrack> VideoTrackStock::take(const VideoTrackSettings& settings) {
  bool beingMade = false;
  {
    std::lock_guard lock(mutex_);
    beingMade = pending_ == settings;
  }
  if (beingMade) making_.sync([] {});
  std::lock_guard lock(mutex_);
  if (!ready_ || ready_->settings != settings) return nullptr;
  return std::move(ready_);
}
