// The control bar's drawers: opening one closes any other, and the shell
// re-fits the bar after each change.
#include "model/AppViewModel.h"

#include "model/session/SessionModel.h"

namespace {

void toggleDrawer(AppViewModel& model, ControlDrawerMode drawer) {
  SessionModel& session = model.session();
  session.setActiveDrawer(session.activeDrawer() == drawer ? ControlDrawerMode::none : drawer);
  if (model.onRequestToggleAudioMixerWindow) model.onRequestToggleAudioMixerWindow();
}

}  // namespace

void AppViewModel::toggleAudioMixerWindow() { toggleDrawer(*this, ControlDrawerMode::audioMixer); }
void AppViewModel::toggleMicrophoneDrawer() { toggleDrawer(*this, ControlDrawerMode::microphone); }
void AppViewModel::toggleLiveDrawer() { toggleDrawer(*this, ControlDrawerMode::liveStream); }
void AppViewModel::togglePresentationDrawer() { toggleDrawer(*this, ControlDrawerMode::presentation); }
