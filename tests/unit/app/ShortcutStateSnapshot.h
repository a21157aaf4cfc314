#pragma once

#include "ModelHarness.h"

#include "overlay/presentation/PresentationOverlayController.h"
#include "model/session/SessionModel.h"

// What each shortcut action changes in the model, read at one moment, so a
// test can tell which actions ran.
struct ShortcutStateSnapshot {
  RecordingState recordingState;
  size_t screenshots;
  bool aiSoundAutoArmed;
  bool privacyShield;
  bool drawingPalette;

  static ShortcutStateSnapshot of(ModelHarness& harness) {
    AppViewModel& model = harness.model();
    return {model.session().recordingState(), harness.screenCapture.imageFilters.size(), model.automation().isAISoundAutoArmed(),
            model.live().isPrivacyShieldActive(), model.presentationOverlay().isDrawingToolbarOpen()};
  }
  bool operator==(const ShortcutStateSnapshot&) const = default;
};
