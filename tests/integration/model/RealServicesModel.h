#pragma once

#include "fakes/FakePasswordStore.h"

#include "capture/engine/RecordingEngine.h"
#include "model/AppViewModel.h"
#include "model/capture/CaptureTargetModel.h"
#include "model/audio/AudioInputsModel.h"
#include "model/library/LibraryModel.h"
#include "model/live/LiveModel.h"
#include "model/preferences/PreferencesModel.h"
#include "model/startup/StartupGateModel.h"
#include "platform/display/x11/XcbPointerLocation.h"
#include "platform/display/x11/XcbScreenList.h"
#include "platform/display/x11/capture/XcbScreenCaptureService.h"
#include "platform/media/ffmpeg/FfmpegMediaFileWriter.h"
#include "platform/media/ffmpeg/FfmpegStreamEncoders.h"
#include "platform/sound/pulse/PulseMicrophoneDevices.h"
#include "platform/sound/pulse/PulseSpeakerVolume.h"
#include "platform/sound/pulse/PulseSystemAudioCapture.h"
#include "platform/system/FileChooser.h"
#include "platform/system/dbus/DBusPowerManagement.h"
#include "platform/system/dbus/FreedesktopWorkspace.h"

#include <memory>

// The application model as the program builds it, over the real display
// ($DISPLAY), sound server ($PULSE_SERVER), FFmpeg writer and encoders, the
// live publishing clients (which try a lost link again sooner than the
// program's) and session bus.
// Only what would show a panel (the file chooser) and the keyring are
// stand-ins; how the program ends is the caller's choice. The consent is
// given and recordings go to `saveFolder`. The wall clock is the system's
// unless `clock` stands in for it.
class RealServicesModel {
 public:
  RealServicesModel(const QString& saveFolder, ApplicationQuit& quit, std::function<QDateTime()> clock = {});
  ~RealServicesModel();

  RealServicesModel(const RealServicesModel&) = delete;
  RealServicesModel& operator=(const RealServicesModel&) = delete;

  AppViewModel& model() { return *model_; }
  // Runs the event loop until the start-up gate has opened the workspace.
  bool waitUntilUnlocked();

 private:
  // Cancels every panel: nothing is chosen here.
  struct NoChoice : FileChooser {
    std::optional<QString> chooseFolder(const Panel&) override { return std::nullopt; }
    std::optional<QString> chooseFile(const Panel&, const QStringList&) override { return std::nullopt; }
  };

  XcbScreenCaptureService screenCapture_;
  PulseSystemAudioCapture sound_;
  PulseMicrophoneDevices microphones_;
  FfmpegMediaFileWriterFactory writers_;
  FfmpegStreamEncoderFactory streamEncoders_;
  PulseSpeakerVolume speaker_;
  FakePasswordStore passwords_;
  DBusPowerManagement power_;
  XcbScreenList screens_;
  XcbPointerLocation pointer_;
  FreedesktopWorkspace workspace_;
  NoChoice fileChooser_;
  std::unique_ptr<RecordingEngine> engine_;
  std::unique_ptr<AppViewModel> model_;
};
