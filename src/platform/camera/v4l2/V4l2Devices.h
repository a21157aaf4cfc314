#pragma once

#include "platform/camera/Camera.h"

#include <linux/videodev2.h>

#include <string>
#include <vector>

// The V4L2 video nodes that deliver camera pictures. A camera often has
// further nodes (metadata, a second format) that cannot be captured from.
namespace V4l2Devices {

// What the node itself can do decides, not the whole device's abilities.
bool isCaptureNode(const v4l2_capability& capability);

// The capture nodes among `<folder>/video<N>`, in the order of N.
std::vector<CameraDevice> captureDevices(const std::string& folder = "/dev");

}  // namespace V4l2Devices
