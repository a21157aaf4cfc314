/*
 * Builds a recording engine whose microphone, isolator, live coordinator and compositor are fakes,
 * and keeps raw pointers to the first three so that tests can inspect them after the engine takes
 * ownership. build() then wraps that engine and the harness's fake services in an application
 * model, whose wall clock reads the harness's now. The destructor drops the model before the
 * engine. deliverFrame pushes one frame through the newest fake capture stream's queue.
 */
#include "ModelHarness.h"

#include "EventLoopWait.h"
#include "capture/webcam/FloatingWebcamBubbleController.h"
#include "core/SettingsStore.h"
#include "model/services/PermissionManager.h"
#include "overlay/presentation/PresentationOverlayController.h"

#include <QTimer>

ModelHarness::ModelHarness() {
  // Set before build(), so the model sees this output setting from its first read.
  speaker.output = SpeakerSetting{0.6f, false};
  RecordingEngine::Components components;
  auto mic = std::make_unique<FakeMicrophone>();
  // The raw pointer is taken before the unique_ptr moves into the components; it stays valid only
  // while engine_ lives.
  microphone = mic.get();
  components.microphone = std::move(mic);
  auto isolation = std::make_unique<FakeIsolation>();
  isolator = isolation.get();
  components.isolator = std::move(isolation);
  auto liveFake = std::make_unique<FakeLive>();
  live = liveFake.get();
  components.liveCoordinator = std::move(liveFake);
  components.compositor = std::make_unique<FakeCompositor>();
  engine_ = std::make_unique<RecordingEngine>(fakePlatform(screenCapture, systemAudio, writers),
                                              std::move(components));
}

ModelHarness::~ModelHarness() {
  // The model holds a reference to *engine_, so it is destroyed first.
  model_.reset();
  engine_.reset();
}

AppViewModel& ModelHarness::build() {
  // Calling build() again replaces the model. The clock lambda captures this: a test that sets now
  // to noon reads noon on every call, and resetting now falls back to the system time.
  model_ = std::make_unique<AppViewModel>(AppViewModel::Services{
      *engine_, speaker, microphones, passwords, SettingsStore::shared(), power, screens,
      std::make_unique<PermissionManager>(permissions.services()), workspace, fileChooser, screenCapture, pointer, quit,
      std::make_shared<PresentationOverlayController>(overlay.services()),
      std::make_unique<FloatingWebcamBubbleController>(),
      [this] { return now.value_or(QDateTime::currentDateTime()); }});
  return *model_;
}

void ModelHarness::stopRepeatingTimers() {
  // Needs build() first, since model_ is dereferenced. Only direct children of these two objects
  // are searched, and single-shot timers keep running so that posted one-off work still fires.
  for (QObject* owner : {static_cast<QObject*>(model_.get()), static_cast<QObject*>(&model_->automation())}) {
    for (QTimer* timer : owner->findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
      if (!timer->isSingleShot()) timer->stop();
    }
  }
}

void ModelHarness::deliverFrame(const VideoFrame& frame) {
  // Precondition: at least one stream exists, so a session must already have started.
  auto stream = screenCapture.streams.back();
  stream->queue->async([stream, frame] { stream->onFrame(frame); });
  // The empty sync task follows the posted frame on the same queue, so the delivery is not left
  // pending when this returns.
  stream->queue->sync([] {});
}

bool ModelHarness::spinUntil(const std::function<bool()>& done) { return ::spinUntil(done); }

void ModelHarness::spin(int milliseconds) { spinFor(std::chrono::milliseconds(milliseconds)); }
