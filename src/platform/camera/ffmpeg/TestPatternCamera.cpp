/*
 * Offers one fixed device, the lavfi test pattern, which is always accessible.
 */
#include "platform/camera/ffmpeg/TestPatternCamera.h"

namespace {

const std::string deviceID = "testsrc2";

}  // namespace

std::vector<CameraDevice> TestPatternCamera::captureDevices() { return {{deviceID, "Test camera"}}; }

bool TestPatternCamera::canAccess() { return true; }

std::optional<FfmpegCameraInput::Source> TestPatternCamera::sourceFor(const std::optional<std::string>& requested) {
  // With no request the pattern is used; any other device name gets no source, so start() fails.
  if (requested && *requested != deviceID) return std::nullopt;
  // "realtime" paces the generated pictures like a real camera's.
  const std::string graph = "testsrc2=size=" + std::to_string(preferredWidth) + "x" + std::to_string(preferredHeight) +
                            ":rate=30,realtime,format=bgra";
  // Blocking reads: the realtime filter makes each read wait for the next picture.
  return FfmpegCameraInput::Source{"lavfi", graph, {}, false};
}
