#pragma once

#include "ai/AILectureSummarizer.h"
#include "model/AppViewModel.h"
#include "platform/llm/http/LocalServerLanguageModel.h"
#include "platform/display/x11/XcbPointerLocation.h"
#include "platform/display/x11/XcbScreenList.h"
#include "platform/display/x11/capture/XcbScreenCaptureService.h"
#include "platform/media/ffmpeg/FfmpegMediaFileWriter.h"
#include "platform/sound/pulse/PulseMicrophoneDevices.h"
#include "platform/sound/pulse/PulseSpeakerVolume.h"
#include "platform/sound/pulse/PulseSystemAudioCapture.h"
#include "platform/system/dbus/DBusPowerManagement.h"
#include "platform/system/dbus/FreedesktopWorkspace.h"
#include "platform/system/libsecret/LibsecretPasswordStore.h"
#include "platform/system/qt/WidgetsFileChooser.h"
#include "platform/media/ffmpeg/FfmpegStreamEncoders.h"
#include "model/library/LibraryJobs.h"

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
  // What the library window's subtitle and summary cards run on: speech
  // recognition and the local model server of this computer.
  LibraryJobs libraryJobs();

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
  std::shared_ptr<SpeechRecognition> speech_;
  LocalServerLanguageModel languageModel_;
  AILectureSummarizer summarizer_{languageModel_};
  // Last, so it stops before the services it records with go.
  std::unique_ptr<RecordingEngine> engine_;
};
