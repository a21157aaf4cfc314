/*
 * Turns the capture nodes of the device folder into FFmpeg video4linux2 sources at 640 × 480.
 */
#include "platform/camera/v4l2/V4l2Camera.h"

#include "platform/camera/v4l2/V4l2Devices.h"

#include <fcntl.h>
#include <unistd.h>

V4l2Camera::V4l2Camera(std::string deviceFolder) : deviceFolder_(std::move(deviceFolder)) {}

std::vector<CameraDevice> V4l2Camera::captureDevices() { return V4l2Devices::captureDevices(deviceFolder_); }

// Access is judged by the first capture node only: it is opened read-write without blocking, then
// closed at once.
bool V4l2Camera::canAccess() {
  const auto devices = captureDevices();
  if (devices.empty()) return false;
  const int fd = ::open(devices.front().id.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::optional<FfmpegCameraInput::Source> V4l2Camera::sourceFor(const std::optional<std::string>& deviceID) {
  std::string path;
  // A given ID is taken as the device path as it stands; otherwise the lowest-numbered capture
  // node is used.
  if (deviceID) {
    path = *deviceID;
  } else {
    const auto devices = captureDevices();
    if (devices.empty()) return std::nullopt;
    path = devices.front().id;
  }
  const std::string size = std::to_string(preferredWidth) + "x" + std::to_string(preferredHeight);
  // video_size asks for the preferred size, and non-blocking lets stop() end reading even when
  // pictures stop coming.
  return FfmpegCameraInput::Source{"video4linux2", path, {{"video_size", size}}, true};
}
