#pragma once

#include "platform/camera/ffmpeg/FfmpegCamera.h"

// A stand-in camera for machines without one (tests, demonstrations):
// FFmpeg's moving "testsrc2" picture at 640 × 480 and 30 frames per second.
// Its vertical colour bars run red, green, yellow, blue, magenta, cyan from
// left to right, so a mirrored picture is easy to tell.
class TestPatternCamera final : public FfmpegCamera {
 public:
  std::vector<CameraDevice> captureDevices() override;
  bool canAccess() override;

 protected:
  std::optional<FfmpegCameraInput::Source> sourceFor(const std::optional<std::string>& deviceID) override;
};
