#pragma once

#include "platform/camera/Camera.h"
#include "platform/camera/ffmpeg/FfmpegCameraInput.h"

#include <atomic>
#include <mutex>
#include <thread>

// A camera read through an FFmpeg input device on a thread of its own; the
// kinds of camera differ only in which input they open.
class FfmpegCamera : public Camera {
 public:
  ~FfmpegCamera() override;

  bool start(const std::optional<std::string>& deviceID, std::weak_ptr<CameraFrameReceiver> receiver) override;
  void stop() override;
  bool isRunning() const override;

 protected:
  // How to open the named device, or the first one; none without a device.
  virtual std::optional<FfmpegCameraInput::Source> sourceFor(const std::optional<std::string>& deviceID) = 0;

 private:
  void deliver(std::unique_ptr<FfmpegCameraInput> input, std::weak_ptr<CameraFrameReceiver> receiver);
  void stopLocked();

  std::mutex control_;
  std::thread reader_;
  std::atomic<bool> stopping_ = false;
  std::atomic<bool> running_ = false;
};
