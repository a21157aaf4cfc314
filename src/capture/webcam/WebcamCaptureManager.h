#pragma once

#include "capture/engine/FrameProcessing.h"
#include "core/SerialQueue.h"
#include "platform/camera/Camera.h"

#include <QImage>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// Runs the camera of the webcam inset and the bubble: starts and stops it on
// its session queue, mirrors each frame left to right on its frame queue and
// keeps only the newest one, which the writer queue and the bubble read.
class WebcamCaptureManager final : public WebcamFrameSource {
 public:
  explicit WebcamCaptureManager(std::unique_ptr<Camera> camera);
  // Queued starts and stops do nothing any more; the camera is stopped.
  ~WebcamCaptureManager() override;

  WebcamCaptureManager(const WebcamCaptureManager&) = delete;
  WebcamCaptureManager& operator=(const WebcamCaptureManager&) = delete;

  // Both return at once; the work runs on the session queue.
  void start() override;
  void stop() override;
  std::optional<QImage> latestCameraImage() override;

  // Whether the camera ran after the last start or stop.
  bool isRunning() const { return isRunning_; }

  // There is no access prompt on Linux: access is granted when the camera
  // device can be opened. The answer comes on the main thread.
  void requestCameraAccessIfNeeded(std::function<void(bool granted)> completion);

 private:
  class FrameIntake;

  void startSession(const std::shared_ptr<FrameIntake>& intake);
  void stopSession();
  uint64_t currentSession();
  void keepFrame(const QImage& mirrored, uint64_t session);

  std::unique_ptr<Camera> camera_;
  std::atomic<bool> isRunning_ = false;

  std::mutex lock_;
  std::optional<QImage> latestImage_;
  // Frames are kept only while capturing, and only those of the current
  // session: one delivered just before a stop never shows up after it.
  bool capturing_ = false;
  uint64_t session_ = 0;

  // Queued work and the camera hold this weakly: once the manager is gone it
  // is gone too, and what is still queued does nothing.
  std::shared_ptr<FrameIntake> intake_;

  // Last, so that they finish their work while everything above still lives.
  SerialQueue frameQueue_{"com.brivora.webcam.frame"};
  SerialQueue sessionQueue_{"com.brivora.webcam.session"};
};
