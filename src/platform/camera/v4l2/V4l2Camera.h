#pragma once

#include "platform/camera/ffmpeg/FfmpegCamera.h"

// The system's cameras through Video4Linux2 (/dev/video*).
class V4l2Camera final : public FfmpegCamera {
 public:
  // The folder holding the video<N> nodes.
  explicit V4l2Camera(std::string deviceFolder = "/dev");

  std::vector<CameraDevice> captureDevices() override;
  bool canAccess() override;

 protected:
  std::optional<FfmpegCameraInput::Source> sourceFor(const std::optional<std::string>& deviceID) override;

 private:
  const std::string deviceFolder_;
};
