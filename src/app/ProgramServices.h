#pragma once

#include "model/AppViewModel.h"
#include "platform/display/XcbPointerLocation.h"
#include "platform/display/XcbScreenCaptureService.h"
#include "platform/display/XcbScreenList.h"
#include "platform/media/FfmpegMediaFileWriter.h"
#include "platform/media/FfmpegStreamEncoders.h"
#include "platform/sound/PulseMicrophoneDevices.h"
#include "platform/sound/PulseSpeakerVolume.h"
#include "platform/sound/PulseSystemAudioCapture.h"
#include "platform/system/DBusPowerManagement.h"
#include "platform/system/FreedesktopWorkspace.h"
#include "platform/system/LibsecretPasswordStore.h"
#include "platform/system/WidgetsFileChooser.h"

#include <memory>

// What the program records with and the desktop services the application
// model drives: the recording engine over the X server, the sound server and
// FFmpeg, and the real platform services. Built once at launch; must outlive
// the model.
class ProgramServices {
 public:
  ProgramServices();
  ~ProgramServices();

  ProgramServices(const ProgramServices&) = delete;
  ProgramServices& operator=(const ProgramServices&) = delete;

  // The model's collaborators; the model ends the program through `quit`.
  AppViewModel::Services modelServices(std::unique_ptr<PermissionManager> permissions, ApplicationQuit& quit);

 private:
  XcbScreenCaptureService screenCapture_;
  PulseSystemAudioCapture systemAudio_;
  FfmpegMediaFileWriterFactory fileWriters_;
  FfmpegStreamEncoderFactory streamEncoders_;
  PulseMicrophoneDevices microphones_;
  PulseSpeakerVolume speaker_;
  LibsecretPasswordStore passwords_;
  DBusPowerManagement power_;
  XcbScreenList screens_;
  XcbPointerLocation pointer_;
  FreedesktopWorkspace workspace_;
  WidgetsFileChooser fileChooser_;
  // Last, so it stops before the services it records with go.
  std::unique_ptr<RecordingEngine> engine_;
};
