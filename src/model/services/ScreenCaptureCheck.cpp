/*
 * Tests real capture access by asking for the shareable content and grabbing a 16 x 16 image of
 * its first display. The error texts that both calls fill are dropped, and only whether both steps
 * succeeded is returned.
 */
#include "model/services/ScreenCaptureCheck.h"

#include "platform/display/ScreenCapture.h"

bool canCaptureTestImage(ScreenCaptureService& capture) {
  QString error;
  const std::optional<ShareableContent> content = capture.shareableContent(error);
  if (!content || content->displays.empty()) return false;
  CaptureFilter filter;
  filter.kind = CaptureFilter::Kind::display;
  filter.displayID = content->displays.front().displayID;
  CaptureConfiguration configuration;
  configuration.width = 16;
  configuration.height = 16;
  configuration.showsCursor = false;
  return capture.captureImage(filter, configuration, error) != nullptr;
}
