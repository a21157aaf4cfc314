#pragma once

#include "core/CaptureTypes.h"

// The one rule that decides whether the capture overlays are shown, take the
// mouse, float above or drop behind the program's own windows, and whether
// the area grab handles show.
struct OverlayRuleInput {
  bool workspaceUnlocked = false;
  bool permissionGuideShown = false;
  RecordingState recordingState = RecordingState::idle;
  CaptureTargetMode targetMode = CaptureTargetMode::area;
  bool pickingWindowFlag = false;
  // One of the program's secondary windows is visible and has the keyboard.
  bool secondaryWindowKey = false;
  bool draggingAreaFrame = false;
};

struct OverlayRuleOutcome {
  // Shown overlays are brought to the front; hidden ones are ordered out and
  // keep their picking mode and level as they were.
  bool overlaysShown = false;
  // Only while shown: the overlays take the mouse (the first also the
  // keyboard) and stay at the floating level.
  bool picking = false;
  bool ignoresMouse = true;
  int level = 0;
  bool handlesVisible = false;
  bool handlesDropBehindNormalWindows = false;
  bool handlesDragging = false;
};

// The overlays' floating level, and the normal window level they drop to
// while the user works in one of the program's own windows.
constexpr int captureOverlayFloatingLevel = 26;
constexpr int normalWindowLevel = 0;

OverlayRuleOutcome overlayInteractivity(const OverlayRuleInput& input);
