#include "capture/webcam/WebcamCaptureManager.h"

#include "core/MainQueue.h"

// Takes frames on the camera's thread and hands the newest one to the frame
// queue. While the queue is still busy with an earlier frame, a newer one
// replaces the waiting one: late frames are dropped, never queued up.
class WebcamCaptureManager::FrameIntake final : public CameraFrameReceiver,
                                                public std::enable_shared_from_this<FrameIntake> {
 public:
  explicit FrameIntake(WebcamCaptureManager& owner) : owner_(owner) {}

  void cameraDidOutput(const QImage& frame) override {
    {
      std::lock_guard lock(lock_);
      const bool queued = waiting_.has_value();
      waiting_ = Waiting{frame, owner_.currentSession()};
      if (queued) return;
    }
    owner_.frameQueue_.async([weak = weak_from_this()] {
      if (const auto intake = weak.lock()) intake->processWaiting();
    });
  }

 private:
  struct Waiting {
    QImage frame;
    uint64_t session;
  };

  void processWaiting() {
    std::optional<Waiting> next;
    {
      std::lock_guard lock(lock_);
      next.swap(waiting_);
    }
    if (next) owner_.keepFrame(next->frame.mirrored(true, false), next->session);
  }

  WebcamCaptureManager& owner_;
  std::mutex lock_;
  std::optional<Waiting> waiting_;
};

WebcamCaptureManager::WebcamCaptureManager(std::unique_ptr<Camera> camera)
    : camera_(std::move(camera)), intake_(std::make_shared<FrameIntake>(*this)) {}

WebcamCaptureManager::~WebcamCaptureManager() {
  intake_.reset();
  // The task running now, if any, ends before the camera is stopped for good.
  sessionQueue_.sync([] {});
  camera_->stop();
}

void WebcamCaptureManager::start() {
  sessionQueue_.async([this, alive = std::weak_ptr(intake_)] {
    if (const auto intake = alive.lock()) startSession(intake);
  });
}

void WebcamCaptureManager::stop() {
  sessionQueue_.async([this, alive = std::weak_ptr(intake_)] {
    if (alive.lock()) stopSession();
  });
}

std::optional<QImage> WebcamCaptureManager::latestCameraImage() {
  std::lock_guard lock(lock_);
  return latestImage_;
}

void WebcamCaptureManager::requestCameraAccessIfNeeded(std::function<void(bool)> completion) {
  sessionQueue_.async([this, alive = std::weak_ptr(intake_), completion = std::move(completion)] {
    if (!alive.lock()) return;
    const bool granted = camera_->canAccess();
    MainQueue::post([completion, granted] { completion(granted); });
  });
}

void WebcamCaptureManager::startSession(const std::shared_ptr<FrameIntake>& intake) {
  // A camera that stopped by itself (unplugged) counts as not running, so a
  // new start opens it again.
  if (camera_->isRunning()) return;
  {
    std::lock_guard lock(lock_);
    ++session_;
    capturing_ = true;
  }
  isRunning_ = camera_->start(std::nullopt, intake);
}

void WebcamCaptureManager::stopSession() {
  camera_->stop();
  isRunning_ = false;
  std::lock_guard lock(lock_);
  capturing_ = false;
  latestImage_.reset();
}

uint64_t WebcamCaptureManager::currentSession() {
  std::lock_guard lock(lock_);
  return session_;
}

void WebcamCaptureManager::keepFrame(const QImage& mirrored, uint64_t session) {
  std::lock_guard lock(lock_);
  if (capturing_ && session == session_) latestImage_ = mirrored;
}
