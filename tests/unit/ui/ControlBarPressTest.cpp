#include "AccessibilityPresses.h"
#include "ViewFixture.h"

#include "core/CaptureTypes.h"
#include "model/session/SessionModel.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The control bar's controls pressed as a screen reader or voice control
// presses them, over their accessible actions.
class ControlBarPressTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    model->preferences().setLanguage(AppLanguage::en);
    // A recording starts only once the terms are accepted.
    model->startupGate().acceptLegalTermsAndProceed();
    ASSERT_TRUE(ModelHarness::spinUntil([this] { return model->startupGate().isWorkspaceUnlocked(); }));
    model->session().setStatusToastMessage(std::nullopt);
    model->onRequestOpenSettingsWindow = [this] { ++settingsRequests; };
    model->onRequestToggleScheduleWindow = [this] { ++schedulerRequests; };
    ASSERT_NO_FATAL_FAILURE(load(u"ControlBar.qml"_s));
  }
  std::string faults() { return AccessibilityPresses::faults(view.get()).join(u'\n').toStdString(); }

  int settingsRequests = 0;
  int schedulerRequests = 0;
};

TEST_F(ControlBarPressTest, PressingAButtonDoesWhatItsClickDoes) {
  struct Case {
    const char* button;
    std::function<bool()> acted;
  };
  const Case cases[] = {
      {"recordButton", [&] { return model->session().recordingState() == RecordingState::recording; }},
      {"settingsTile", [&] { return settingsRequests == 1; }},
      {"scheduleButton", [&] { return schedulerRequests == 1; }},
      {"annotateButton", [&] { return model->session().activeDrawer() == ControlDrawerMode::presentation; }},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(AccessibilityPresses::act(item(c.button), QAccessibleActionInterface::pressAction()))
        << c.button << " offers no Press";
    EXPECT_TRUE(ModelHarness::spinUntil(c.acted)) << c.button;
  }
}

// The walk opens each drawer by its button and presses the drawer's controls
// before it goes on, and collapses the bar and opens it again.
TEST_F(ControlBarPressTest, EveryControlActsOnItsPressIdleAndRecording) {
  EXPECT_EQ(faults(), "") << "idle";
  model->session().setActiveDrawer(ControlDrawerMode::none);
  model->session().setIsRecordingBarCollapsed(false);
  model->session().setRecordingState(RecordingState::recording);
  settle();
  EXPECT_EQ(faults(), "") << "recording";
}

}  // namespace
