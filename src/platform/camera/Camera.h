#pragma once

#include <QImage>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One camera the system offers; `id` is what start() takes (a device path).
struct CameraDevice {
  std::string id;
  std::string name;
};

// Receives a running camera's frames, on a thread of the camera's.
class CameraFrameReceiver {
 public:
  virtual ~CameraFrameReceiver() = default;
  // An opaque picture, QImage::Format_RGB32 (B, G, R, 255 in memory).
  virtual void cameraDidOutput(const QImage& frame) = 0;
};

// A camera delivering 640 × 480 pictures. A machine without a camera still
// has this object: start() then reports that nothing runs.
class Camera {
 public:
  static constexpr int preferredWidth = 640;
  static constexpr int preferredHeight = 480;

  virtual ~Camera() = default;

  virtual std::vector<CameraDevice> captureDevices() = 0;
  // Opens the named device, or the first one, and delivers its frames until
  // stop(). The receiver is held weakly: frames for a receiver that is gone
  // are dropped. False when no camera could be opened.
  virtual bool start(const std::optional<std::string>& deviceID, std::weak_ptr<CameraFrameReceiver> receiver) = 0;
  // Returns once no frame is being delivered any more.
  virtual void stop() = 0;
  // False again once the device stopped delivering (unplugged, failed).
  virtual bool isRunning() const = 0;
  // Linux asks no one for camera access: a user may use a camera exactly
  // when its device can be opened.
  virtual bool canAccess() = 0;
};
