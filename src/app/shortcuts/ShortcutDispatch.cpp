/*
 * Maps each shortcut action to one model call. Recording, pause, screenshot and sound-mode toggles
 * go to the model itself; the privacy shield and the drawing palette go to its live model.
 */
#include "app/shortcuts/ShortcutDispatch.h"

#include "model/AppViewModel.h"
#include "model/live/LiveModel.h"
#include "model/startup/StartupGateModel.h"

void performShortcutAction(AppViewModel& model, ShortcutAction action) {
  // While the start-up gate keeps the workspace locked, every action is dropped, not queued for
  // later.
  if (!model.startupGate().isWorkspaceUnlocked()) return;
  switch (action) {
    case ShortcutAction::toggleRecord:
      model.toggleStartStopRecording();
      return;
    case ShortcutAction::togglePause:
      model.togglePauseResume();
      return;
    case ShortcutAction::takeScreenshot:
      model.takeScreenshot();
      return;
    case ShortcutAction::toggleAISoundAuto:
      model.toggleAISoundAutoMode();
      return;
    case ShortcutAction::togglePrivacyShield:
      model.live().togglePrivacyShield();
      return;
    case ShortcutAction::toggleDrawingPalette:
      model.live().toggleLiveDrawingPalette();
      return;
  }
}
