#pragma once

#include "capture/engine/ScreenshotRequest.h"
#include "core/AppError.h"

#include <QImage>

#include <variant>

class EngineOptions;
class ScreenCaptureService;

// One still picture of the target a recording would capture, at the same
// pixel size, cursor included and our panels left out, written as PNG or
// JPEG. Runs on the control queue; it keeps nothing between pictures.
class ScreenshotTaker {
 public:
  ScreenshotTaker(ScreenCaptureService& screenCapture, EngineOptions& options);

  // The picture, or why there is none.
  std::variant<QImage, AppError> take(const ScreenshotRequest& request);

 private:
  ScreenCaptureService& screenCapture_;
  EngineOptions& options_;
};
