#pragma once

#include "core/AppError.h"
#include "core/CaptureTypes.h"
#include "platform/display/ScreenCapture.h"

#include <QRectF>

#include <cstdint>
#include <optional>
#include <set>
#include <variant>

// Decides what a session or a screenshot captures and at which pixel size:
// a display, a window by itself or part of a display, with our own windows
// left out except the annotation canvases.
namespace CaptureTargetResolver {

struct Target {
  CaptureTargetMode mode = CaptureTargetMode::area;
  QRectF areaRect;
  std::optional<uint32_t> selectedWindowID;
  std::optional<uint32_t> preferredDisplayID;
  int fps = 30;
  bool audioOnlyMinimalVideo = false;
};

struct Resolved {
  CaptureFilter filter;
  CaptureConfiguration configuration;
  int width = 0;
  int height = 0;
  // The recorded window's frame, in window mode.
  std::optional<QRectF> windowFrame;
};

// Error "Brivora" -30 when the content lists no display.
std::variant<Resolved, AppError> resolve(const Target& target, const ShareableContent& content,
                                         const std::set<uint32_t>& capturableAnnotationWindowIDs, int32_t ownPID);

// Even pixel size from a raw size: the long side at most 3840, each side at
// least 64.
QSize finalPixelSize(double rawWidth, double rawHeight);

AppError noDisplayError();

}  // namespace CaptureTargetResolver
