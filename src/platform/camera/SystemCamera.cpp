/*
 * Chooses the camera: the test pattern when BRIVORA_TEST_CAMERA is exactly "1", and otherwise the
 * V4L2 cameras under /dev.
 */
#include "platform/camera/SystemCamera.h"

#include "platform/camera/ffmpeg/TestPatternCamera.h"
#include "platform/camera/v4l2/V4l2Camera.h"

#include <QByteArray>
#include <QtGlobal>

std::unique_ptr<Camera> makeSystemCamera() {
  if (qgetenv("BRIVORA_TEST_CAMERA") == "1") return std::make_unique<TestPatternCamera>();
  return std::make_unique<V4l2Camera>();
}
