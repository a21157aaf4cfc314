#pragma once

#include "core/CaptureTypes.h"
#include "core/WindowCandidate.h"

#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>

// What a capture overlay shows, copied from the model by the shell.
// Rectangles are in root coordinates.
struct CaptureOverlayState {
  uint32_t screenDisplayID = 0;            // the screen this overlay covers
  uint32_t activeFullScreenDisplayID = 0;  // the display to record in full screen; 0 = not set
  QString displayIndexBadge;               // the screen's short name when there are several
  CaptureTargetMode mode = CaptureTargetMode::area;
  bool isRecording = false;
  bool isPaused = false;
  bool isPickingWindow = false;
  bool isActivelyDraggingArea = false;
  QRectF selectionScreenRect{200, 200, 1280, 720};
  std::optional<WindowCandidate> hoveredWindow;
  std::optional<WindowCandidate> selectedWindow;
  QString presetRatioLabel = ratioLabel(AreaPreset::free);
};
