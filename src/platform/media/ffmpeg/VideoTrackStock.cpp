#include "platform/media/ffmpeg/VideoTrackStock.h"

#include "platform/media/ffmpeg/EncoderMemory.h"

#include <QtDebug>

VideoTrackStock::VideoTrackStock(Maker maker) : maker_(std::move(maker)) {}

VideoTrackStock::~VideoTrackStock() {
  std::lock_guard lock(mutex_);
  wanted_.reset();
}

void VideoTrackStock::prepare(const std::optional<VideoTrackSettings>& settings) {
  std::lock_guard lock(mutex_);
  wanted_ = settings;
  if (ready_ && ready_->settings != settings) unwanted_.push_back(std::move(ready_));
  // A track being made asks whether it is still wanted between its steps.
  if (!unwanted_.empty() || (settings && !ready_ && making_ != settings)) startWork();
}

std::future<VideoTrackStock::Taken> VideoTrackStock::take(const VideoTrackSettings& settings) {
  std::promise<Taken> promise;
  std::future<Taken> taken = promise.get_future();
  std::lock_guard lock(mutex_);
  wanted_.reset();
  if (ready_ && ready_->settings == settings) {
    promise.set_value({std::move(ready_), {}});
    return taken;
  }
  if (ready_) unwanted_.push_back(std::move(ready_));
  if (making_ == settings && !handOver_) {
    handOver_ = std::move(promise);
  } else {
    requests_.push_back({settings, std::move(promise)});
  }
  startWork();
  return taken;
}

void VideoTrackStock::startWork() {
  if (working_) return;
  working_ = true;
  queue_.async([this] { work(); });
}

void VideoTrackStock::work() {
  bool letGoOfAny = false;
  for (;;) {
    std::vector<std::unique_ptr<PreparedVideoTrack>> unwanted;
    std::optional<Request> request;
    std::optional<VideoTrackSettings> ahead;
    {
      std::lock_guard lock(mutex_);
      unwanted.swap(unwanted_);
      if (!requests_.empty()) {
        request.emplace(std::move(requests_.front()));
        requests_.pop_front();
      } else if (wanted_ && !ready_) {
        ahead = wanted_;
        making_ = wanted_;
      } else if (unwanted.empty()) {
        working_ = false;
        break;
      }
    }
    // Gone before the next opens: two encoders never hold their memory at once.
    letGoOfAny |= !unwanted.empty();
    unwanted.clear();
    if (request) {
      Taken opened;
      // Opened as a start takes one being made: without a warm-up.
      opened.track = maker_(request->settings, opened.error, [] { return PreparedVideoTrack::Making::handOver; });
      request->promise.set_value(std::move(opened));
    } else if (ahead) {
      makeAhead(*ahead);
    }
  }
  // Only once there is nothing more to open: until then, the next encoder
  // takes what the last let go of without faulting it in again.
  if (letGoOfAny) returnFreedEncoderMemory();
}

void VideoTrackStock::makeAhead(const VideoTrackSettings& settings) {
  QString error;
  std::unique_ptr<PreparedVideoTrack> made = maker_(settings, error, [this, &settings] {
    using Making = PreparedVideoTrack::Making;
    std::lock_guard lock(mutex_);
    if (handOver_) return Making::handOver;
    return wanted_ == settings ? Making::goOn : Making::giveUp;
  });
  std::optional<std::promise<Taken>> handOver;
  {
    std::lock_guard lock(mutex_);
    making_.reset();
    handOver.swap(handOver_);
    if (handOver && !made && error.isEmpty()) {
      // Given up just before a writer asked for it: opened anew for the writer.
      requests_.push_back({settings, std::move(*handOver)});
      handOver.reset();
    } else if (!handOver && made && wanted_ == settings) {
      ready_ = std::move(made);
    } else if (!handOver && wanted_ == settings && !error.isEmpty()) {
      // A refusal is left to the writer that asks for these settings, which
      // reports it then. A track given up and wanted again is made again.
      qWarning() << "media writer: could not prepare a video track:" << error;
      wanted_.reset();
    }
    if (!handOver && made) unwanted_.push_back(std::move(made));
  }
  if (handOver) handOver->set_value({std::move(made), error});
}
