// Choosing what is recorded: the mode, picking a window under the pointer,
// the display and the area's size presets.
#include "IsolatedEnvironment.h"
#include "ModelHarness.h"

#include "platform/display/OwnWindowRegistry.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

WindowInfo window(uint32_t id, int32_t pid, const QString& app, const QString& title, const QRectF& frame) {
  WindowInfo info;
  info.windowID = id;
  info.ownerPID = pid;
  info.appName = app;
  info.applicationId = app.toLower();
  info.title = title;
  info.frame = frame;
  info.isOnScreen = true;
  return info;
}

const int32_t ownPID = static_cast<int32_t>(QCoreApplication::applicationPid());
const QPointF overEditor(200, 200);
const QPointF overDesktop(1500, 1000);

class CaptureTarget : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    L10n::setCurrent(AppLanguage::ko);
    // Front-most first: a control bar of ours over the editor, a viewer
    // behind both.
    harness.screenCapture.content.windows = {
        window(12, ownPID, u"Brivora"_s, u"Control bar"_s, QRectF(150, 150, 300, 200)),
        window(11, 500, u"Editor"_s, u"Notes"_s, QRectF(100, 100, 400, 300)),
        window(13, 600, u"Viewer"_s, u"Slides"_s, QRectF(0, 0, 1200, 800)),
    };
    harness.pointer.location = overEditor;
  }

  AppViewModel& build() {
    AppViewModel& model = harness.build();
    // Let the start-up gate run and settle before the test acts.
    ModelHarness::spin(100);
    model.setStatusToastMessage(std::nullopt);
    return model;
  }

  std::optional<uint32_t> hoveredID() {
    const auto& hovered = harness.model().captureTarget().hoveredWindow();
    return hovered ? std::optional(hovered->windowID) : std::nullopt;
  }

  size_t idleMonitorStreams() const { return harness.systemAudio.streams.size(); }

  ModelHarness harness;
};

TEST_F(CaptureTarget, selectingWindowModeStartsPickingAtOnceWithTheHint) {
  AppViewModel& model = build();

  model.captureTarget().selectMode(CaptureTargetMode::window);

  EXPECT_EQ(model.captureTarget().targetMode(), CaptureTargetMode::window);
  EXPECT_TRUE(model.captureTarget().isPickingWindowActively());
  EXPECT_FALSE(model.captureTarget().selectedWindow());
  EXPECT_EQ(hoveredID(), 11u) << "our own control bar in front of the editor is never hovered";
  EXPECT_EQ(model.statusToastMessage(), u"녹화할 창 위에 마우스를 올리고 클릭하세요 (ESC 취소)"_s);
}

TEST_F(CaptureTarget, modeChangesAreIgnoredWhileARecordingIsBusy) {
  AppViewModel& model = build();
  for (RecordingState state : {RecordingState::starting, RecordingState::recording, RecordingState::paused,
                               RecordingState::stopping}) {
    model.setRecordingState(state);
    model.captureTarget().selectMode(CaptureTargetMode::fullScreen);
    model.captureTarget().selectMode(CaptureTargetMode::window);
    model.captureTarget().beginWindowPicking();
    EXPECT_EQ(model.captureTarget().targetMode(), CaptureTargetMode::area);
    EXPECT_FALSE(model.captureTarget().isPickingWindowActively());
    EXPECT_FALSE(model.statusToastMessage());
  }
}

TEST_F(CaptureTarget, fullScreenEndsPickingWithAToastAndRestartsTheIdleMonitor) {
  AppViewModel& model = build();
  model.captureTarget().selectMode(CaptureTargetMode::window);
  const size_t streamsBefore = idleMonitorStreams();

  model.captureTarget().selectMode(CaptureTargetMode::fullScreen);

  EXPECT_EQ(model.captureTarget().targetMode(), CaptureTargetMode::fullScreen);
  EXPECT_FALSE(model.captureTarget().isPickingWindowActively());
  EXPECT_FALSE(model.captureTarget().hoveredWindow());
  EXPECT_EQ(model.statusToastMessage(), u"전체화면 녹화 모드입니다."_s);
  EXPECT_TRUE(ModelHarness::spinUntil([&] { return idleMonitorStreams() > streamsBefore; }));
}

TEST_F(CaptureTarget, areaModeShowsNoToast) {
  AppViewModel& model = build();
  model.captureTarget().selectMode(CaptureTargetMode::window);
  model.setStatusToastMessage(std::nullopt);

  model.captureTarget().selectMode(CaptureTargetMode::area);

  EXPECT_EQ(model.captureTarget().targetMode(), CaptureTargetMode::area);
  EXPECT_FALSE(model.captureTarget().isPickingWindowActively());
  EXPECT_FALSE(model.statusToastMessage());
}

TEST_F(CaptureTarget, escapeReturnsToAreaModeOnlyWithoutAPickedWindow) {
  struct Row {
    bool pickedBefore;
    CaptureTargetMode expectedMode;
  };
  for (const Row row : {Row{false, CaptureTargetMode::area}, Row{true, CaptureTargetMode::window}}) {
    ModelHarness fresh;
    fresh.screenCapture.content = harness.screenCapture.content;
    fresh.pointer.location = overEditor;
    AppViewModel& model = fresh.build();
    ModelHarness::spin(100);
    if (row.pickedBefore) {
      model.captureTarget().beginWindowPicking();
      model.captureTarget().confirmHoveredWindowSelection();
    }
    model.captureTarget().beginWindowPicking();
    model.setStatusToastMessage(std::nullopt);

    model.captureTarget().cancelWindowPicking();

    EXPECT_EQ(model.captureTarget().targetMode(), row.expectedMode);
    EXPECT_FALSE(model.captureTarget().isPickingWindowActively());
    EXPECT_FALSE(model.captureTarget().hoveredWindow());
    EXPECT_EQ(model.captureTarget().selectedWindow().has_value(), row.pickedBefore);
    EXPECT_FALSE(model.statusToastMessage());
  }
}

TEST_F(CaptureTarget, aClickWhereNoWindowQualifiesKeepsPicking) {
  harness.pointer.location = overDesktop;
  AppViewModel& model = build();
  model.captureTarget().beginWindowPicking();
  ASSERT_FALSE(model.captureTarget().hoveredWindow());

  model.captureTarget().confirmHoveredWindowSelection();

  EXPECT_TRUE(model.captureTarget().isPickingWindowActively());
  EXPECT_FALSE(model.captureTarget().selectedWindow());
  EXPECT_EQ(model.statusToastMessage(), u"선택할 창 위에서 다시 클릭해 주세요."_s);
}

TEST_F(CaptureTarget, confirmingPicksTheHoveredWindowAndIsolatesItsApplication) {
  AppViewModel& model = build();
  model.captureTarget().beginWindowPicking();
  const size_t streamsBefore = idleMonitorStreams();

  model.captureTarget().confirmHoveredWindowSelection();

  ASSERT_TRUE(model.captureTarget().selectedWindow());
  EXPECT_EQ(*model.captureTarget().selectedWindow(),
            (WindowCandidate{11, 500, u"editor"_s, u"Editor"_s, u"Notes"_s, QRectF(100, 100, 400, 300)}));
  EXPECT_FALSE(model.captureTarget().isPickingWindowActively());
  EXPECT_FALSE(model.captureTarget().hoveredWindow());
  EXPECT_EQ(model.statusToastMessage(), u"선택됨: Editor · Notes (400×300) (이 창의 사운드와 화면을 추적합니다)"_s);
  EXPECT_TRUE(ModelHarness::spinUntil([&] {
    const auto received = harness.isolator->received();
    return !received.empty() && received.back().ownerPID == 500 && received.back().applicationId == u"editor"_s;
  }));
  EXPECT_TRUE(ModelHarness::spinUntil([&] { return idleMonitorStreams() > streamsBefore; }));
}

TEST_F(CaptureTarget, theHoveredWindowFollowsThePointerWithoutRepublishingTheSameWindow) {
  AppViewModel& model = build();
  model.captureTarget().beginWindowPicking();
  ASSERT_EQ(hoveredID(), 11u);
  int published = 0;
  QObject::connect(&model.captureTarget(), &CaptureTargetModel::hoveredWindowChanged, [&] { ++published; });

  model.captureTarget().updateHoveredWindow(QPointF(120, 120));
  model.captureTarget().updateHoveredWindow(QPointF(480, 380));
  EXPECT_EQ(published, 0);
  EXPECT_EQ(hoveredID(), 11u);

  model.captureTarget().updateHoveredWindow(QPointF(800, 600));
  EXPECT_EQ(published, 1);
  EXPECT_EQ(hoveredID(), 13u);

  model.captureTarget().updateHoveredWindow(overDesktop);
  EXPECT_EQ(published, 2);
  EXPECT_FALSE(model.captureTarget().hoveredWindow());
}

TEST_F(CaptureTarget, ourRegisteredWindowsAreNeverHoveredEvenWithoutOurProcessID) {
  harness.screenCapture.content.windows.insert(harness.screenCapture.content.windows.begin(),
                                               window(14, 0, u"Overlay"_s, u""_s, QRectF(0, 0, 1920, 1080)));
  OwnWindowRegistry::shared().add(14);
  AppViewModel& model = build();

  model.captureTarget().beginWindowPicking();

  EXPECT_EQ(hoveredID(), 11u);
  OwnWindowRegistry::shared().remove(14);
}

TEST_F(CaptureTarget, pointerMovesOutsidePickingAreIgnored) {
  AppViewModel& model = build();
  int published = 0;
  QObject::connect(&model.captureTarget(), &CaptureTargetModel::hoveredWindowChanged, [&] { ++published; });

  model.captureTarget().updateHoveredWindow(overEditor);

  EXPECT_EQ(published, 0);
  EXPECT_FALSE(model.captureTarget().hoveredWindow());
}

TEST_F(CaptureTarget, aWindowListThatCannotBeReadKeepsTheHoveredWindow) {
  AppViewModel& model = build();
  model.captureTarget().beginWindowPicking();
  ASSERT_EQ(hoveredID(), 11u);
  harness.screenCapture.contentAvailable = false;

  model.captureTarget().updateHoveredWindow(overDesktop);

  EXPECT_EQ(hoveredID(), 11u);
}

TEST_F(CaptureTarget, pickingStartsEvenWhenThePointerCannotBeFound) {
  harness.pointer.location = std::nullopt;
  AppViewModel& model = build();

  model.captureTarget().beginWindowPicking();

  EXPECT_TRUE(model.captureTarget().isPickingWindowActively());
  EXPECT_FALSE(model.captureTarget().hoveredWindow());
  EXPECT_EQ(model.statusToastMessage(), u"녹화할 창 위에 마우스를 올리고 클릭하세요 (ESC 취소)"_s);
}

ScreenDescription screen(std::optional<uint32_t> id, const QString& name, const QRectF& frame, bool isMain) {
  return {id, name, frame, frame, isMain};
}

TEST_F(CaptureTarget, areaPresetsFitTheScreenThatHoldsTheArea) {
  struct Row {
    const char* name;
    std::vector<ScreenDescription> screens;
    QRectF area;
    AreaPreset preset;
    QRectF expected;
  };
  const auto laptop = std::vector{screen(1, u"Built-in"_s, QRectF(0, 0, 1440, 900), true)};
  // The second screen lies right of the first, top-aligned and lower: it
  // spans y 0 to 720.
  const auto twoScreens = std::vector{screen(1, u"Main"_s, QRectF(0, 0, 1920, 1080), true),
                                      screen(2, u"Side"_s, QRectF(1920, 0, 1280, 720), false)};
  const Row rows[] = {
      {"a larger preset shrinks to the screen", laptop, QRectF(320, 150, 800, 600), AreaPreset::fhd16x9,
       QRectF(0, 45, 1440, 810)},
      {"a preset that fits keeps its size and the old centre", laptop, QRectF(320, 150, 800, 600), AreaPreset::hd16x9,
       QRectF(80, 90, 1280, 720)},
      {"an area near a corner is pushed inside", laptop, QRectF(1200, 50, 200, 150), AreaPreset::hd16x9,
       QRectF(160, 0, 1280, 720)},
      {"the screen holding most of the area; halves round away from zero", twoScreens, QRectF(2000, 280, 600, 400),
       AreaPreset::shorts9x16, QRectF(2098, 0, 405, 720)},
      {"an area on no screen goes to the main screen", twoScreens, QRectF(5000, 5000, 100, 100), AreaPreset::fhd16x9,
       QRectF(0, 0, 1920, 1080)},
      {"free resizing changes only the preset", laptop, QRectF(320, 150, 800, 600), AreaPreset::free,
       QRectF(320, 150, 800, 600)},
  };
  for (const auto& row : rows) {
    ModelHarness fresh;
    fresh.screens.list = row.screens;
    AppViewModel& model = fresh.build();
    model.captureTarget().setAreaRect(row.area);

    model.captureTarget().applyAreaPreset(row.preset);

    EXPECT_EQ(model.captureTarget().selectedAreaPreset(), row.preset) << row.name;
    EXPECT_EQ(model.captureTarget().areaRect(), row.expected) << row.name;
  }
}

TEST_F(CaptureTarget, displaysAreListedWithNumberedNamesAndTheirRootFrames) {
  L10n::setCurrent(AppLanguage::en);
  harness.screens.list = {screen(5, u"Studio"_s, QRectF(0, 0, 1920, 1080), true),
                          screen(std::nullopt, u"Unknown"_s, QRectF(0, 1080, 800, 600), false),
                          screen(7, u""_s, QRectF(1920, 0, 1280, 720), false)};
  AppViewModel& model = build();

  const std::vector<DisplayEntry> expected{{5, u"1: Studio"_s, QRectF(0, 0, 1920, 1080)},
                                           {7, u"Display 3"_s, QRectF(1920, 0, 1280, 720)}};
  EXPECT_EQ(model.captureTarget().availableDisplays(), expected);
  EXPECT_EQ(model.captureTarget().selectedDisplayID(), 5u);

  L10n::setCurrent(AppLanguage::ko);
  model.captureTarget().refreshAvailableDisplays();
  EXPECT_EQ(model.captureTarget().availableDisplays()[1].name, u"모니터 3"_s);
}

TEST_F(CaptureTarget, aChosenDisplayStaysWhileListedAndIsReplacedWhenGone) {
  harness.screens.list = {screen(5, u"Studio"_s, QRectF(0, 0, 1920, 1080), true),
                          screen(7, u"Side"_s, QRectF(1920, 0, 1280, 720), false)};
  AppViewModel& model = build();
  model.captureTarget().selectDisplay(7);
  int published = 0;
  QObject::connect(&model.captureTarget(), &CaptureTargetModel::selectedDisplayIDChanged, [&] { ++published; });

  model.captureTarget().refreshAvailableDisplays();
  EXPECT_EQ(model.captureTarget().selectedDisplayID(), 7u);
  EXPECT_EQ(published, 0) << "a display still listed is left as it is";

  harness.screens.list = {screen(8, u"Projector"_s, QRectF(0, 0, 1280, 800), true)};
  model.captureTarget().refreshAvailableDisplays();
  EXPECT_EQ(model.captureTarget().selectedDisplayID(), 8u);

  harness.screens.list.clear();
  model.captureTarget().refreshAvailableDisplays();
  EXPECT_TRUE(model.captureTarget().availableDisplays().empty());
  EXPECT_FALSE(model.captureTarget().selectedDisplayID());
}

TEST_F(CaptureTarget, choosingADisplayToastsOnlyForAListedOne) {
  harness.screens.list = {screen(5, u"Studio"_s, QRectF(0, 0, 1920, 1080), true)};
  AppViewModel& model = build();
  struct Row {
    AppLanguage language;
    uint32_t id;
    std::optional<QString> toast;
  };
  const Row rows[] = {
      {AppLanguage::ko, 5, u"전체화면 대상 모니터 변경: 1: Studio"_s},
      {AppLanguage::en, 5, u"Full Screen target: 1: Studio"_s},
      {AppLanguage::en, 99, std::nullopt},
  };
  for (const auto& row : rows) {
    L10n::setCurrent(row.language);
    model.setStatusToastMessage(std::nullopt);

    model.captureTarget().selectDisplay(row.id);

    EXPECT_EQ(model.captureTarget().selectedDisplayID(), row.id);
    EXPECT_EQ(model.statusToastMessage(), row.toast);
    EXPECT_EQ(model.captureTarget().targetMode(), CaptureTargetMode::area);
  }
}

TEST_F(CaptureTarget, theShortDisplayBadgeCountsFromOne) {
  harness.screens.list = {screen(5, u"Studio"_s, QRectF(0, 0, 1920, 1080), true),
                          screen(7, u"Side"_s, QRectF(1920, 0, 1280, 720), false)};
  AppViewModel& model = build();
  struct Row {
    std::optional<uint32_t> selected;
    AppLanguage language;
    QString badge;
  };
  const Row rows[] = {
      {std::nullopt, AppLanguage::en, u"Disp 1"_s}, {std::nullopt, AppLanguage::ko, u"모니터 1"_s},
      {7, AppLanguage::en, u"Disp 2"_s},            {7, AppLanguage::ko, u"모니터 2"_s},
      {99, AppLanguage::en, u"Disp 1"_s},
  };
  for (const auto& row : rows) {
    L10n::setCurrent(row.language);
    model.captureTarget().setSelectedDisplayID(row.selected);
    EXPECT_EQ(model.captureTarget().currentDisplayShortBadge(), row.badge);
  }
}

}  // namespace
