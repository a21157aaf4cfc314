#pragma once

// An application model over fakes of every platform service, with a real
// recording engine in between, for the model's unit tests. Prepare the
// settings, keyring and fakes first, then call build().
#include "audio/ClockBridge.h"
#include "audio/FakeMicrophoneDevices.h"
#include "capture/EngineFakes.h"
#include "capture/engine/RecordingEngine.h"
#include "fakes/FakeApplicationQuit.h"
#include "fakes/FakeFileChooser.h"
#include "fakes/FakePasswordStore.h"
#include "fakes/FakePointerLocation.h"
#include "fakes/FakePowerManagement.h"
#include "fakes/FakeScreenList.h"
#include "fakes/FakeSpeaker.h"
#include "model/AppViewModel.h"
#include "model/capture/CaptureTargetModel.h"
#include "model/audio/AudioInputsModel.h"
#include "model/automation/AutomationModel.h"
#include "model/library/LibraryModel.h"
#include "model/live/LiveModel.h"
#include "model/preferences/PreferencesModel.h"
#include "model/startup/StartupGateModel.h"
#include "model/services/PermissionFakes.h"
#include "overlay/OverlayFakes.h"
#include "platform/system/DesktopWorkspace.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Records what it was asked to open; the file manager answers as told.
struct FakeDesktopWorkspace : DesktopWorkspace {
  bool openFile(const QString& path) override {
    openedFiles.push_back(path);
    return opens;
  }
  bool openFolder(const QString& path) override {
    openedFolders.push_back(path);
    return opens;
  }
  void revealFiles(const QStringList& paths, std::function<void(bool)> done) override {
    revealed.push_back(paths);
    if (done) done(fileManagerAnswers);
  }
  bool opens = true;
  bool fileManagerAnswers = true;
  std::vector<QString> openedFiles;
  std::vector<QString> openedFolders;
  std::vector<QStringList> revealed;
};

// Records what the engine asked of the isolator; never isolates.
struct FakeIsolation : AudioIsolation {
  struct Configuration {
    std::optional<int32_t> ownerPID;
    std::optional<QString> applicationId;
    float listenVolume = 1;
    bool systemAudioEnabled = true;
  };
  void updateConfiguration(std::optional<int32_t> ownerPID, const std::optional<QString>& applicationId, float listenVolume,
                           bool systemAudioEnabled) override {
    std::lock_guard lock(mutex);
    configurations.push_back({ownerPID, applicationId, listenVolume, systemAudioEnabled});
  }
  void stop() override {}
  bool isActive() const override { return false; }
  ClockBridge& recordingBridge() override { return bridge; }
  void setRecordingTapHost(IsolationTapHost*) override {}

  std::vector<Configuration> received() {
    std::lock_guard lock(mutex);
    return configurations;
  }

  std::mutex mutex;
  std::vector<Configuration> configurations;
  ClockBridge bridge;
};

class ModelHarness {
 public:
  ModelHarness();
  ~ModelHarness();

  // Builds the model; its start-up gate runs at the next spin.
  AppViewModel& build();
  AppViewModel& model() { return *model_; }
  RecordingEngine& engine() { return *engine_; }

  // Stops the model's repeating timers (the master clock, the sound
  // watcher), so that the test ticks them itself.
  void stopRepeatingTimers();

  // Runs the main loop until `done` or three seconds; false on timeout.
  static bool spinUntil(const std::function<bool()>& done);
  // Runs the main loop for a moment, so posted work and the gate run.
  static void spin(int milliseconds = 30);

  // One picture into the running session's capture stream; it starts the file.
  void deliverFrame(const VideoFrame& frame);

  // The model's wall clock: the system's until a test sets a time.
  std::optional<QDateTime> now;

  FakeScreenCapture screenCapture;
  FakeSystemAudio systemAudio;
  FakeWriterFactory writers;
  FakeMicrophone* microphone = nullptr;  // owned by the engine
  FakeIsolation* isolator = nullptr;     // owned by the engine
  FakeLive* live = nullptr;              // owned by the engine
  FakeSpeaker speaker;
  FakeMicrophoneDevices microphones;
  FakePasswordStore passwords;
  FakePowerManagement power;
  FakeScreenList screens;
  PermissionFakes permissions;
  FakeDesktopWorkspace workspace;
  FakeFileChooser fileChooser;
  FakePointerLocation pointer;
  FakeApplicationQuit quit;
  OverlayFakes overlay;

 private:
  std::unique_ptr<RecordingEngine> engine_;
  std::unique_ptr<AppViewModel> model_;
};
