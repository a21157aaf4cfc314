// The capture target within the whole model: a running recording keeps the
// target, a chosen target is heard and isolated at once, and the part's
// words reach the toast. The part's own rules are tested alone
// (capture/CaptureTargetModelTest.cpp).
#include "IsolatedEnvironment.h"
#include "ModelHarness.h"
#include "core/SettingsStore.h"
#include "model/session/SessionModel.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class CaptureTarget : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    L10n::setCurrent(AppLanguage::ko);
    harness.screenCapture.content.windows = {
        WindowInfo{11, 500, u"Editor"_s, u"editor"_s, u"Notes"_s, QRectF(100, 100, 400, 300), true, 0}};
    harness.pointer.location = QPointF(200, 200);
  }

  AppViewModel& build() {
    AppViewModel& model = harness.build();
    // Let the start-up gate run and settle before the test acts.
    ModelHarness::spin(100);
    model.session().setStatusToastMessage(std::nullopt);
    return model;
  }

  size_t idleMonitorStreams() const { return harness.systemAudio.streams.size(); }

  ModelHarness harness;
};

TEST_F(CaptureTarget, modeChangesAreIgnoredWhileARecordingIsBusy) {
  AppViewModel& model = build();
  CaptureTargetModel& target = model.captureTarget();
  for (RecordingState state : {RecordingState::starting, RecordingState::recording, RecordingState::paused,
                               RecordingState::stopping}) {
    model.session().setRecordingState(state);
    target.selectMode(CaptureTargetMode::fullScreen);
    target.selectMode(CaptureTargetMode::window);
    target.beginWindowPicking();
    EXPECT_EQ(target.targetMode(), CaptureTargetMode::area);
    EXPECT_FALSE(target.isPickingWindowActively());
    EXPECT_FALSE(model.session().statusToastMessage());
  }
}

TEST_F(CaptureTarget, fullScreenIsToldAndRestartsTheIdleMonitor) {
  AppViewModel& model = build();
  model.captureTarget().selectMode(CaptureTargetMode::window);
  const size_t streamsBefore = idleMonitorStreams();

  model.captureTarget().selectMode(CaptureTargetMode::fullScreen);

  EXPECT_EQ(model.session().statusToastMessage(), u"전체화면 녹화 모드입니다."_s);
  EXPECT_TRUE(ModelHarness::spinUntil([&] { return idleMonitorStreams() > streamsBefore; }));
}

TEST_F(CaptureTarget, confirmingAWindowIsolatesItsApplicationAndListensToIt) {
  AppViewModel& model = build();
  model.captureTarget().beginWindowPicking();
  const size_t streamsBefore = idleMonitorStreams();

  model.captureTarget().confirmHoveredWindowSelection();

  EXPECT_EQ(model.session().statusToastMessage(), u"선택됨: Editor · Notes (400×300) (이 창의 사운드와 화면을 추적합니다)"_s);
  EXPECT_TRUE(ModelHarness::spinUntil([&] {
    const auto received = harness.isolator->received();
    return !received.empty() && received.back().ownerPID == 500 && received.back().applicationId == u"editor"_s;
  }));
  EXPECT_TRUE(ModelHarness::spinUntil([&] { return idleMonitorStreams() > streamsBefore; }));
}

// The next recording's track is made ahead at the size of the picture the
// chosen target gives, after every change of it.
TEST_F(CaptureTarget, theTrackMadeAheadHasThePictureSizeOfTheTargetAfterEachChange) {
  harness.screens.list.push_back({2, u"Side"_s, {1920, 0, 2560, 1440}, {1920, 0, 2560, 1440}, false});
  harness.screenCapture.content.displays.push_back({2, QRectF(1920, 0, 2560, 1440), 1.0});
  // The workspace opens, and with it the making ahead.
  SettingsStore::shared().setBool(u"Brivora.eulaAccepted.v2"_s, true);
  AppViewModel& model = build();
  CaptureTargetModel& target = model.captureTarget();
  const auto lastAsked = [&]() -> std::optional<QSize> {
    const auto asked = harness.writers.preparedTracks();
    if (asked.empty() || !asked.back()) return std::nullopt;
    return QSize(asked.back()->width, asked.back()->height);
  };
  const auto resizeWindow = [&](QSizeF size) {
    harness.screenCapture.content.windows.front().frame.setSize(size);
    target.followSelectedWindow();
  };
  struct Change {
    const char* what;
    std::function<void()> make;
    QSize picture;
  };
  const std::vector<Change> changes{
      {"the default area", [] {}, {1280, 720}},
      {"the area resized", [&] { target.setAreaRect(QRectF(200, 150, 800, 600)); }, {800, 600}},
      {"the area moved to the display's edge", [&] { target.setAreaRect(QRectF(1320, 250, 800, 600)); }, {600, 600}},
      {"a preset", [&] { target.applyAreaPreset(AreaPreset::hd16x9); }, {1280, 720}},
      {"a window picked",
       [&] {
         target.selectMode(CaptureTargetMode::window);
         target.confirmHoveredWindowSelection();
       },
       {400, 300}},
      {"the picked window resized", [&] { resizeWindow({500, 350}); }, {500, 350}},
      {"full screen", [&] { target.selectMode(CaptureTargetMode::fullScreen); }, {1920, 1080}},
      {"another display", [&] { target.selectDisplay(2); }, {2560, 1440}},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.make();
    EXPECT_TRUE(ModelHarness::spinUntil([&] { return lastAsked() == change.picture; }))
        << "last asked for " << (lastAsked() ? lastAsked()->width() : 0) << "x"
        << (lastAsked() ? lastAsked()->height() : 0);
  }
}

}  // namespace
