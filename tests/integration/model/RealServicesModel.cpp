/*
 * Builds the application model over a recording engine made from real capture, audio, live
 * broadcast, webcam and overlay components, with the shared settings store set up beforehand. The
 * member services are handed to the engine and the model by reference, so they must outlive both.
 * The destructor tears down the model before the engine. waitUntilUnlocked pumps the event loop
 * until the model's startup gate reports the workspace unlocked.
 */
#include "RealServicesModel.h"

#include "EventLoopWait.h"
#include "app/wiring/SystemOverlayServices.h"
#include "app/wiring/SystemPermissionServices.h"
#include "audio/AppAudioIsolator.h"
#include "audio/MicrophoneCapturer.h"
#include "capture/compositor/BlackScreenDetector.h"
#include "capture/compositor/VideoFrameCompositor.h"
#include "capture/webcam/FloatingWebcamBubbleController.h"
#include "core/SettingsStore.h"
#include "live/LiveBroadcastCoordinator.h"
#include "model/services/PermissionManager.h"
#include "overlay/presentation/PresentationOverlayController.h"
#include "platform/net/posix/SocketConnector.h"
#include "platform/sound/pulse/PulseSoundServerControl.h"

using namespace Qt::StringLiterals;

RealServicesModel::RealServicesModel(const QString& saveFolder, ApplicationQuit& quit,
                                     std::function<QDateTime()> clock) {
  auto& settings = SettingsStore::shared();
  // Both keys are written before the model below is made, and that model gets this same shared
  // store.
  settings.setBool(u"Brivora.eulaAccepted.v2"_s, true);
  settings.setString(u"Brivora.saveDirPath.v1"_s, saveFolder);

  RecordingEngine::Components components;
  components.blackDetector = std::make_unique<BlackScreenDetector>();
  components.compositor = std::make_unique<VideoFrameCompositor>();
  components.microphone = std::make_unique<MicrophoneCapturer>(microphones_);
  components.isolator = std::make_unique<AppAudioIsolator>(PulseSoundServerControl::connector({}));
  components.liveCoordinator = std::make_unique<LiveBroadcastCoordinator>(LiveBroadcastCoordinator::Services{
      streamEncoders_, std::make_shared<SocketConnector>(), {std::chrono::milliseconds(300)}});
  // The engine keeps references to the screenCapture_, sound_ and writers_ members. The model is
  // given screenCapture_ as well.
  engine_ = std::make_unique<RecordingEngine>(RecordingEngine::Platform{screenCapture_, sound_, writers_},
                                              std::move(components));
  model_ = std::make_unique<AppViewModel>(AppViewModel::Services{
      *engine_, speaker_, microphones_, passwords_, SettingsStore::shared(), power_, screens_,
      std::make_unique<PermissionManager>(systemPermissionServices()), workspace_, fileChooser_, screenCapture_,
      pointer_, quit, std::make_shared<PresentationOverlayController>(systemPresentationOverlayServices(SettingsStore::shared())),
      std::make_unique<FloatingWebcamBubbleController>(), std::move(clock)});
}

RealServicesModel::~RealServicesModel() {
  // The model holds a reference to *engine_, so it goes first; freeing the engine first would
  // leave that reference dangling while the model is destroyed.
  model_.reset();
  engine_.reset();
}

bool RealServicesModel::waitUntilUnlocked() {
  // Returns false if the gate stays locked for 20 seconds.
  return spinUntil([this] { return model_->startupGate().isWorkspaceUnlocked(); }, std::chrono::seconds(20));
}
