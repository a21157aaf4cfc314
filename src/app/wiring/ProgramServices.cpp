/*
 * Builds the recording engine from platform services held as members. It then lends references to
 * those members to the application model and the library jobs. Engine components are created here
 * and owned by the engine. Platform members are shared by reference, so they must stay alive while
 * the engine, the model and the jobs use them.
 */
#include "app/wiring/ProgramServices.h"

#include "app/wiring/SystemOverlayServices.h"
#include "audio/AppAudioIsolator.h"
#include "audio/MicrophoneCapturer.h"
#include "capture/compositor/BlackScreenDetector.h"
#include "capture/compositor/VideoFrameCompositor.h"
#include "capture/engine/RecordingEngine.h"
#include "capture/webcam/FloatingWebcamBubbleController.h"
#include "capture/webcam/WebcamCaptureManager.h"
#include "core/SettingsStore.h"
#include "live/LiveBroadcastCoordinator.h"
#include "model/services/PermissionManager.h"
#include "overlay/presentation/PresentationOverlayController.h"
#include "platform/camera/SystemCamera.h"
#include "platform/llm/http/LocalModelServerSetup.h"
#include "platform/net/posix/SocketConnector.h"
#include "platform/sound/pulse/PulseSoundServerControl.h"
#include "platform/speech/pocketsphinx/PocketsphinxRecognition.h"

// Speech recognition is held in a shared pointer so the subtitle jobs can keep their own
// reference.
ProgramServices::ProgramServices()
    : speech_(std::make_shared<PocketsphinxRecognition>()),
      // The address and model are the settings' (or the environment's) at each use.
      languageModel_([] { return LocalModelServerSetup::configured(SettingsStore::shared()); }) {
  // Each component moves into the engine by unique pointer. The microphone capturer reads the same
  // device list the model is given.
  RecordingEngine::Components components;
  components.microphone = std::make_unique<MicrophoneCapturer>(microphones_);
  components.isolator = std::make_unique<AppAudioIsolator>(PulseSoundServerControl::connector());
  components.blackDetector = std::make_unique<BlackScreenDetector>();
  components.webcam = std::make_unique<WebcamCaptureManager>(makeSystemCamera());
  components.compositor = std::make_unique<VideoFrameCompositor>();
  // The live coordinator encodes with the shared stream encoder factory and connects through its
  // own socket connector.
  components.liveCoordinator = std::make_unique<LiveBroadcastCoordinator>(
      LiveBroadcastCoordinator::Services{streamEncoders_, std::make_shared<SocketConnector>()});
  // The engine is made last, once every member it refers to exists.
  engine_ = std::make_unique<RecordingEngine>(RecordingEngine::Platform{screenCapture_, systemAudio_, fileWriters_},
                                              std::move(components));
}

ProgramServices::~ProgramServices() = default;

AppViewModel::Services ProgramServices::modelServices(std::unique_ptr<PermissionManager> permissions,
                                                      ApplicationQuit& quit) {
  // The model gets references to members and the shared settings store. The permission manager and
  // the webcam bubble controller move to the model, and the overlay controller is shared.
  return {*engine_,   speaker_,      microphones_,   passwords_, SettingsStore::shared(), power_, screens_,
          std::move(permissions), workspace_, fileChooser_, screenCapture_, pointer_, quit,
          std::make_shared<PresentationOverlayController>(systemPresentationOverlayServices(SettingsStore::shared())),
          std::make_unique<FloatingWebcamBubbleController>()};
}

LibraryJobs ProgramServices::libraryJobs() {
  // The lambda copies speech_, so the recognizer lives as long as any copy of the job.
  auto generateSubtitles = [speech = speech_](const QString& mediaPath, const QString& localeIdentifier,
                                              AISubtitleGenerator::ProgressHandler onProgress,
                                              std::function<void(AISubtitleGenerator::Result)> completion) {
    return AISubtitleGenerator::generateSRTAndTranscript(mediaPath, localeIdentifier, speech, std::move(onProgress),
                                                         std::move(completion));
  };
  // The summarizer is passed by address, so the jobs must not outlive this object. The available
  // locales are read once, here.
  return LibraryJobs(std::move(generateSubtitles), speech_->availableLocales(), &summarizer_);
}
