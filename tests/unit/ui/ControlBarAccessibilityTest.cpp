/*
 * Runs the accessibility audit over ControlBar.qml once per language and expects faults() to
 * report nothing after each change of model state. Each test sets session or live state through
 * the model and calls settle() so the view catches up. It then checks audit faults, accessible
 * names, roles or disabled states of items found by objectName. The fixture clears the status
 * toast before the view loads, so no toast row takes part in the walk.
 */
#include "AccessibilityAudit.h"
#include "ViewFixture.h"
#include "WalkedInBothLanguages.h"

#include "core/CaptureTypes.h"
#include "core/Localization.h"
#include "live/LiveSettings.h"
#include "model/session/SessionModel.h"

using namespace Qt::StringLiterals;

namespace {

// The control bar walked as a screen reader walks it, full and collapsed,
// with each drawer open, idle and recording, in both languages.
class ControlBarAccessibilityTest : public WalkedInBothLanguages<ViewFixture> {
 protected:
  void SetUp() override {
    WalkedInBothLanguages::SetUp();
    model->session().setStatusToastMessage(std::nullopt);
    ASSERT_NO_FATAL_FAILURE(load(u"ControlBar.qml"_s));
  }
};

TEST_P(ControlBarAccessibilityTest, TheBarWithEachDrawer) {
  // Starting with none audits the bar with no drawer row, then each of the four drawers in turn.
  for (ControlDrawerMode drawer : {ControlDrawerMode::none, ControlDrawerMode::audioMixer,
                                   ControlDrawerMode::microphone, ControlDrawerMode::liveStream,
                                   ControlDrawerMode::presentation}) {
    model->session().setActiveDrawer(drawer);
    settle();
    // The drawer is streamed as its integer value so that a failure names the drawer that broke.
    EXPECT_EQ(faults(), "") << "drawer " << static_cast<int>(drawer);
  }
}

TEST_P(ControlBarAccessibilityTest, TheAnnotateDrawersButtonsAreNamedByTheirLabels) {
  model->session().setActiveDrawer(ControlDrawerMode::presentation);
  settle();
  // Each annotate-drawer control's accessible name must equal its visible label property, so a
  // screen reader speaks what is shown.
  for (const char* button : {"paletteButton", "clickRippleChip", "cursorHaloChip", "keystrokeChip",
                             "watermarkButton", "trimButton"})
    EXPECT_EQ(accessibleName(item(button)), text(button, "label")) << button;
  // The trim label is looked up through tr() in the current parameter's language, and some
  // accessible element must carry exactly that name.
  EXPECT_NE(AccessibilityAudit::named(view.get(), ::tr(u"컷편집 · AI자막"_s, u"Trim & AI .srt"_s)), nullptr);
}

TEST_P(ControlBarAccessibilityTest, TheModeChipsReportThemselvesDisabledWhileRecording) {
  model->session().setRecordingState(RecordingState::recording);
  settle();
  QList<QQuickItem*> chips;
  // Mode chips are reached through their title texts inside targetModeSection: each chip sits
  // three parents above its title, and titles without a parent are skipped.
  for (QQuickItem* chip : items("title", item("targetModeSection")))
    if (chip->parentItem()) chips << chip->parentItem()->parentItem()->parentItem();
  ASSERT_EQ(chips.size(), 3);
  for (QQuickItem* chip : chips) {
    ASSERT_TRUE(chip->objectName().startsWith(u"modeChip_"_s)) << chip->objectName().toStdString();
    ASSERT_FALSE(chip->isEnabled());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(chip);
    ASSERT_NE(accessible, nullptr);
    // Being disabled in Qt Quick is not enough; the accessible interface must report the disabled
    // state too.
    EXPECT_TRUE(accessible->state().disabled) << chip->objectName().toStdString();
  }
  EXPECT_EQ(faults(), "");
}

TEST_P(ControlBarAccessibilityTest, TheLiveDrawerWhileABroadcastRuns) {
  model->session().setActiveDrawer(ControlDrawerMode::liveStream);
  model->session().setRecordingState(RecordingState::recording);
  model->live().setIsLiveStreaming(true);
  for (const LiveSignalQuality& link :
       {LiveSignalQuality(LiveSignalQuality::State::connecting), LiveSignalQuality(LiveSignalQuality::State::good),
        LiveSignalQuality::failed(u"Server closed the connection"_s), LiveSignalQuality::failed({})}) {
    model->live().setLiveSignalQuality(link);
    settle();
    EXPECT_EQ(faults(), "") << static_cast<int>(link.state);
    // Found as the broadcast's status, its line read as it is shown.
    const QList<QAccessibleInterface*> status = AccessibilityAudit::withRole(view.get(), QAccessible::StatusBar);
    // The whole view has exactly one StatusBar role, and it must be statusBlock itself.
    ASSERT_EQ(status.size(), 1);
    EXPECT_EQ(status.front()->object(), item("statusBlock"));
    // Whatever statusText shows at the moment must be found as an accessible name, so the spoken
    // status matches the visible one.
    EXPECT_NE(AccessibilityAudit::named(view.get(), text("statusBlock", "statusText")), nullptr);
  }
}

TEST_P(ControlBarAccessibilityTest, TheCollapsedBar) {
  model->session().setIsRecordingBarCollapsed(true);
  settle();
  EXPECT_EQ(faults(), "");
}

// bothLanguages() supplies the parameters and languageName names each instance.
INSTANTIATE_TEST_SUITE_P(BothLanguages, ControlBarAccessibilityTest, bothLanguages(), languageName);

}  // namespace
