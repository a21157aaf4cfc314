#include "ModelOverlayTest.h"

#include "EventLoopWait.h"
#include "overlay/OverlayTestSupport.h"

#include "app/panels/CaptureOverlays.h"
#include "app/panels/OverlayPanelSurface.h"
#include "app/panels/PanelStack.h"
#include "app/wiring/SystemOverlayServices.h"
#include "overlay/area/AreaGrabHandlesController.h"
#include "platform/display/x11/XcbCompositingWatch.h"
#include "platform/display/x11/XcbScreenList.h"
#include "platform/display/x11/XcbWindowStacking.h"
#include "model/session/SessionModel.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace {

const bool onTestDisplay = useTestDisplay();

bool isBusy(RecordingState state) { return state == RecordingState::recording || state == RecordingState::paused; }

}  // namespace

// The part of the shell that owns the capture overlays, made as the
// workspace makes it.
struct ModelOverlayTest::Shell {
  explicit Shell(AppViewModel& model)
      : stack(stacking),
        overlays(
            model, screens, stack,
            [this](const ScreenDescription& screen) {
              return std::make_unique<OverlayPanelSurface>(screen, compositing);
            },
            [] {
              return std::make_unique<AreaGrabHandlesController>(AreaGrabHandlesController::applicationScreens,
                                                                 makeSystemPointerCatchWindow);
            }, {}) {}

  XcbCompositingWatch compositing;
  XcbWindowStacking stacking;
  XcbScreenList screens;
  PanelStack stack;
  CaptureOverlays overlays;
};

ModelOverlayTest::ModelOverlayTest() = default;
ModelOverlayTest::~ModelOverlayTest() = default;

void ModelOverlayTest::SetUp() {
  IsolatedEnvironment::SetUp();
  REQUIRE_TEST_SERVICE("xvfb");
  REQUIRE_TEST_SERVICE("pulseaudio");
  ASSERT_EQ(QGuiApplication::platformName(), u"xcb"_s);
  ASSERT_TRUE(display_.isConnected());
  // Out of the way of every probe until a test moves it.
  display_.warpPointer(1900, 1060);
  real_ = std::make_unique<RealServicesModel>(root() + u"/Recordings"_s, quit_);
  ASSERT_TRUE(real_->waitUntilUnlocked());
}

void ModelOverlayTest::TearDown() {
  // A test that failed half way must not leave a session running.
  if (real_ && isBusy(model().session().recordingState())) stopRecording();
  shell_.reset();
  real_.reset();
  IsolatedEnvironment::TearDown();
}

CaptureOverlays& ModelOverlayTest::captureOverlays() {
  if (!shell_) {
    shell_ = std::make_unique<Shell>(model());
    shell_->overlays.setupOverlayWindowsForAllScreens();
    shell_->overlays.syncOverlayInteractivity();
  }
  return shell_->overlays;
}

void ModelOverlayTest::feedCaptureOverlays() {
  const CaptureTargetModel& target = model().captureTarget();
  captureOverlays().applyStateFeed(target.targetMode(), target.areaRect(), model().session().recordingState(),
                                   target.isPickingWindowActively());
}

bool ModelOverlayTest::startRecording() {
  model().toggleStartStopRecording();
  return spinUntil([this] { return model().session().recordingState() == RecordingState::recording; }, limit);
}

bool ModelOverlayTest::waitRecordedSeconds(int seconds) {
  // The clock counts on the model's own once-a-second tick, not from the
  // start: its next count may come a few milliseconds after a start, before
  // the capture's first picture. The counts after that one come a second
  // apart.
  const int until = model().session().elapsedSeconds() + 1 + seconds;
  return spinUntil([&] { return model().session().elapsedSeconds() >= until; }, limit);
}

std::optional<QString> ModelOverlayTest::stopRecording() {
  model().toggleStartStopRecording();
  if (!spinUntil([this] { return model().session().latestSavedItem().has_value(); }, limit)) return std::nullopt;
  return model().session().latestSavedItem()->url;
}
