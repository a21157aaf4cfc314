// Hands the gains, the listening volume and the application to isolate to
// the engine, and refreshes what a drawer shows when it opens.
#include "model/AppViewModel.h"

#include "audio/SystemSpeakerVolumeController.h"
#include "capture/engine/RecordingEngine.h"
#include "model/capture/CaptureTargetModel.h"

// Isolation applies only while the target records a picked window. selectedWindow() is
// dereferenced on the rule that recordsPickedWindow() implies that a window is set. In any other
// mode, both the PID and the application ID are empty.
void AppViewModel::syncAudioVolumesAndIsolation() {
  std::optional<int32_t> isolatePID;
  std::optional<QString> isolateApplicationId;
  if (captureTarget_->recordsPickedWindow()) {
    isolatePID = captureTarget_->selectedWindow()->ownerPID;
    isolateApplicationId = captureTarget_->selectedWindow()->applicationId;
  }
  // Unclamped: the engine owns the limits.
  engine_.configureVolumesAndIsolation(static_cast<float>(recordingSystemVolume_),
                                       static_cast<float>(recordingMicVolume_), isolatePID, isolateApplicationId,
                                       static_cast<float>(lectureListenVolume_));
}

void AppViewModel::setLectureListenVolume(double value) {
  publish(lectureListenVolume_, value, &AppViewModel::lectureListenVolumeChanged);
  syncAudioVolumesAndIsolation();
}

// The value is published first, then the opening drawer is refreshed: the mixer reads the current
// speaker volume, and the microphone drawer lists the devices again.
void AppViewModel::setActiveDrawer(ControlDrawerMode value) {
  publish(activeDrawer_, value, &AppViewModel::activeDrawerChanged);
  switch (value) {
    case ControlDrawerMode::audioMixer:
      storeSpeakerVolume(speakerControl_->getVolume());
      break;
    case ControlDrawerMode::microphone:
      setAvailableMics(MicrophoneCapturer::availableMicrophones(microphones_));
      break;
    case ControlDrawerMode::none:
    case ControlDrawerMode::liveStream:
    case ControlDrawerMode::presentation:
      break;
  }
}

// Expanding the audio bar means opening the mixer drawer; collapsing it closes whichever drawer is
// open.
void AppViewModel::setAudioBarExpanded(bool expanded) {
  setActiveDrawer(expanded ? ControlDrawerMode::audioMixer : ControlDrawerMode::none);
}

void AppViewModel::refreshSpeakerVolume() {
  storeSpeakerVolume(speakerControl_->getVolume());
}
