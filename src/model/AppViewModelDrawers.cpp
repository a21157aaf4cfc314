// The control bar's drawers, which refresh what they show as they open, and
// its collapse.
#include "model/AppViewModel.h"

#include "core/SettingsStore.h"
#include "model/audio/AudioInputsModel.h"

namespace {

// Opening a drawer closes any other; the shell re-fits the bar after each change.
void toggleDrawer(AppViewModel& model, ControlDrawerMode drawer) {
  model.setActiveDrawer(model.activeDrawer() == drawer ? ControlDrawerMode::none : drawer);
  if (model.onRequestToggleAudioMixerWindow) model.onRequestToggleAudioMixerWindow();
}

}  // namespace

void AppViewModel::setActiveDrawer(ControlDrawerMode value) {
  publish(activeDrawer_, value, &AppViewModel::activeDrawerChanged);
  switch (value) {
    case ControlDrawerMode::audioMixer:
      audio_->refreshSpeakerVolume();
      break;
    case ControlDrawerMode::microphone:
      audio_->refreshAvailableMics();
      break;
    case ControlDrawerMode::none:
    case ControlDrawerMode::liveStream:
    case ControlDrawerMode::presentation:
      break;
  }
}

void AppViewModel::setAudioBarExpanded(bool expanded) {
  setActiveDrawer(expanded ? ControlDrawerMode::audioMixer : ControlDrawerMode::none);
}

void AppViewModel::toggleAudioMixerWindow() { toggleDrawer(*this, ControlDrawerMode::audioMixer); }
void AppViewModel::toggleMicrophoneDrawer() { toggleDrawer(*this, ControlDrawerMode::microphone); }
void AppViewModel::toggleLiveDrawer() { toggleDrawer(*this, ControlDrawerMode::liveStream); }
void AppViewModel::togglePresentationDrawer() { toggleDrawer(*this, ControlDrawerMode::presentation); }

void AppViewModel::setRecordingBarCollapsed(bool collapsed) {
  if (collapsed != isRecordingBarCollapsed_) {
    setIsRecordingBarCollapsed(collapsed);
    SettingsStore::shared().setBool(QStringLiteral("Brivora.controlBarCollapsed"), collapsed);
  }
  if (collapsed && activeDrawer_ != ControlDrawerMode::none) setActiveDrawer(ControlDrawerMode::none);
}
