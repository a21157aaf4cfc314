#include "platform/media/ffmpeg/VideoTrackStock.h"

#include <QtDebug>

void VideoTrackStock::prepare(const VideoTrackSettings& settings) {
  // A track of other settings goes before the new one is made, so that the
  // two warmed encoders never hold their memory at once.
  std::unique_ptr<PreparedVideoTrack> replaced;
  {
    std::lock_guard lock(mutex_);
    if ((ready_ && ready_->settings == settings) || pending_ == settings) return;
    pending_ = settings;
    replaced = std::move(ready_);
  }
  making_.async([this, settings] {
    QString error;
    std::unique_ptr<PreparedVideoTrack> made = PreparedVideoTrack::open(settings, error);
    // A refusal is left to the writer that asks for these settings, which
    // reports it then.
    if (!made) qWarning() << "media writer: could not prepare a video track:" << error;
    std::lock_guard lock(mutex_);
    if (pending_ != settings) return;  // asked for other settings meanwhile
    pending_.reset();
    ready_ = std::move(made);
  });
}

std::unique_ptr<PreparedVideoTrack> VideoTrackStock::take(const VideoTrackSettings& settings) {
  // One being made is waited for, whatever its settings: it is ready sooner
  // than a fresh one, and one of other settings would hold its encoder's
  // memory beside the recording's own while both are made.
  making_.sync([] {});
  std::unique_ptr<PreparedVideoTrack> taken;
  {
    std::lock_guard lock(mutex_);
    taken = std::move(ready_);
  }
  // One of other settings goes all the same: it would only hold its
  // encoder's memory through the recording that did not take it.
  if (taken && taken->settings != settings) taken.reset();
  return taken;
}
