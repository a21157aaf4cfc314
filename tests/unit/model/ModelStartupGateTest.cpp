// What the start-up gate's decisions mean for the rest of the model: the
// shell is asked for the terms' window, the workspace's sound comes alive
// only with the screen capturable, and the gate's notice reaches the toast
// line. The gate's own rules: startup/; the toast line's: session/.
#include "IsolatedEnvironment.h"
#include "ModelHarness.h"

#include "core/SettingsStore.h"
#include "model/preferences/PreferencesModel.h"
#include "model/session/SessionModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class StartupGate : public IsolatedEnvironment {
 protected:
  void consentGiven() { SettingsStore::shared().setBool(u"Brivora.eulaAccepted.v2"_s, true); }
  // Builds the model and drops the generated timetable's notice, so only
  // what the gate shows remains.
  AppViewModel& buildQuietly() {
    auto& model = harness.build();
    model.session().setStatusToastMessage(std::nullopt);
    return model;
  }
  void displayAnswers(bool answers) {
    harness.permissions.display->access.state =
        answers ? DisplayServerAccess::State::reachable : DisplayServerAccess::State::unreachable;
  }
  bool idleMonitorRuns() { return !harness.systemAudio.streams.empty(); }
  ModelHarness harness;
};

TEST_F(StartupGate, withoutConsentTheShellIsAskedForTheTermsOnce) {
  displayAnswers(false);
  auto& model = harness.build();
  int legalRequests = 0;
  model.onRequestOpenLegalWindow = [&] { ++legalRequests; };
  ModelHarness::spin();

  EXPECT_TRUE(model.startupGate().showLegalConsentModal());
  EXPECT_EQ(legalRequests, 1);
  EXPECT_FALSE(idleMonitorRuns());
}

TEST_F(StartupGate, withConsentAndPermissionTheWorkspaceOpensQuietlyWithItsSound) {
  consentGiven();
  auto& model = buildQuietly();
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return model.startupGate().isWorkspaceUnlocked() && idleMonitorRuns(); }));
  EXPECT_FALSE(model.session().statusToastMessage().has_value());
}

// The opened workspace has the next recording's track made ahead at the
// frame rate and codec the user records with, and again when they change.
TEST_F(StartupGate, theWorkspaceHasTheNextTrackMadeAheadAtTheUsersSettings) {
  consentGiven();
  SettingsStore::shared().setInteger(u"Brivora.fps"_s, 60);
  SettingsStore::shared().setBool(u"Brivora.useHEVC"_s, true);
  auto& model = buildQuietly();
  const auto lastMade = [&]() -> std::optional<std::pair<int, bool>> {
    const std::vector<VideoTrackSettings> made = harness.writers.preparedTracks();
    if (made.empty()) return std::nullopt;
    return std::pair{made.back().expectedFrameRate, made.back().codec == VideoTrackSettings::Codec::hevc};
  };
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return lastMade().has_value(); }));
  EXPECT_EQ(lastMade(), std::pair(60, true));

  model.preferences().setUseHEVC(false);
  EXPECT_TRUE(ModelHarness::spinUntil([&] { return lastMade() == std::pair(60, false); }));
  model.preferences().setFps(30);
  EXPECT_TRUE(ModelHarness::spinUntil([&] { return lastMade() == std::pair(30, false); }));
}

TEST_F(StartupGate, withoutPermissionTheGuideIsShownAndAudioStaysOff) {
  consentGiven();
  displayAnswers(false);
  auto& model = harness.build();
  ModelHarness::spin();

  EXPECT_TRUE(model.startupGate().showPermissionGuide());
  EXPECT_FALSE(idleMonitorRuns());
}

TEST_F(StartupGate, aSuccessfulRecheckStartsTheSoundAndSaysSoInTheToastLine) {
  consentGiven();
  displayAnswers(false);
  auto& model = harness.build();
  ModelHarness::spin();
  displayAnswers(true);

  bool done = false;
  model.startupGate().refreshPermissionsAndMonitor([&] { done = true; });
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return done; }));

  EXPECT_TRUE(model.startupGate().isWorkspaceUnlocked());
  EXPECT_TRUE(idleMonitorRuns());
  const QString expected = ::tr("화면 녹화 권한이 확인되어 Solvane을 시작합니다!",
                                "Screen recording allowed — starting Solvane!");
  EXPECT_EQ(model.session().statusToastMessage(), expected);
}

TEST_F(StartupGate, forcingTheWorkspaceOpenStartsNoSoundWhenTheCheckFails) {
  consentGiven();
  displayAnswers(false);
  auto& model = harness.build();
  ModelHarness::spin();

  model.startupGate().forceOpenWorkspace();
  EXPECT_TRUE(model.startupGate().isWorkspaceUnlocked());
  ModelHarness::spin(100);
  EXPECT_FALSE(idleMonitorRuns());  // the check failed, so the meters stay idle
}

TEST_F(StartupGate, forcingTheWorkspaceOpenStartsTheSoundOnceTheCheckPasses) {
  consentGiven();
  displayAnswers(false);
  auto& model = harness.build();
  ModelHarness::spin();
  displayAnswers(true);

  model.startupGate().forceOpenWorkspace();
  EXPECT_TRUE(ModelHarness::spinUntil([&] { return idleMonitorRuns(); }));
}

}  // namespace
