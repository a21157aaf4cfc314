#pragma once

#include "core/CaptureTypes.h"
#include "core/FileFormats.h"

#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>

// One screenshot: the target a recording would capture, and the file it is
// written to.
struct ScreenshotRequest {
  CaptureTargetMode mode = CaptureTargetMode::area;
  QRectF areaRect;
  std::optional<uint32_t> selectedWindowID;
  std::optional<uint32_t> preferredDisplayID;
  ImageFileFormat imageFormat = ImageFileFormat::png;
  QString destinationPath;
};
