/*
 * A pure function that maps the overlay inputs to one outcome. While locked, or while the
 * permission guide shows, it returns the defaults: hidden, click-through, level 0, no handles.
 */
#include "app/panels/OverlayInteractivity.h"

OverlayRuleOutcome overlayInteractivity(const OverlayRuleInput& input) {
  OverlayRuleOutcome outcome;
  if (!input.workspaceUnlocked || input.permissionGuideShown) return outcome;

  // Starting and stopping do not count as busy here.
  const bool busy = input.recordingState == RecordingState::recording || input.recordingState == RecordingState::paused;
  outcome.overlaysShown = true;
  // For example, recording in window mode with the picking flag set gives picking false, so the
  // overlays ignore the mouse.
  outcome.picking = !busy && input.targetMode == CaptureTargetMode::window && input.pickingWindowFlag;
  outcome.ignoresMouse = !outcome.picking;
  // The overlays drop to the normal level only while a secondary window has the keyboard and no
  // pick is under way.
  outcome.level = input.secondaryWindowKey && !outcome.picking ? normalWindowLevel : captureOverlayFloatingLevel;
  outcome.handlesVisible = !busy && input.targetMode == CaptureTargetMode::area;
  outcome.handlesDropBehindNormalWindows = input.secondaryWindowKey;
  outcome.handlesDragging = input.draggingAreaFrame;
  return outcome;
}
