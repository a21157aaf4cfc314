/*
 * Builds a fake screen capture listing two displays, ids 41 and 42, with the second starting where
 * the first ends at x = 1920.
 */
#include "PermissionFakes.h"

std::shared_ptr<FakeScreenCapture> PermissionFakes::twoDisplays() {
  auto capture = std::make_shared<FakeScreenCapture>();
  capture->content.displays = {{41, QRectF(0, 0, 1920, 1080), 1.0}, {42, QRectF(1920, 0, 1280, 1024), 1.0}};
  return capture;
}
