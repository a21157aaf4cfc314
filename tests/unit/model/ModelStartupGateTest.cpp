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

#include <functional>
#include <optional>
#include <string>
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
// frame rate and codec the user records with, and again when they change;
// a format without a picture holds none.
TEST_F(StartupGate, theWorkspaceHasTheNextTrackMadeAheadAtTheUsersSettings) {
  consentGiven();
  SettingsStore::shared().setInteger(u"Brivora.fps"_s, 60);
  SettingsStore::shared().setBool(u"Brivora.useHEVC"_s, true);
  auto& model = buildQuietly();
  // "60 fps HEVC", "none" when none is to be held, empty before any ask.
  const auto lastMade = [&]() -> std::string {
    const auto made = harness.writers.preparedTracks();
    if (made.empty()) return {};
    if (!made.back()) return "none";
    const bool hevc = made.back()->codec == VideoTrackSettings::Codec::hevc;
    return std::to_string(made.back()->expectedFrameRate) + (hevc ? " fps HEVC" : " fps H.264");
  };
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return !lastMade().empty(); }));
  EXPECT_EQ(lastMade(), "60 fps HEVC");

  for (const auto& [change, made] : std::vector<std::pair<std::function<void()>, std::string>>{
           {[&] { model.preferences().setUseHEVC(false); }, "60 fps H.264"},
           {[&] { model.preferences().setFps(30); }, "30 fps H.264"},
           {[&] { model.preferences().setVideoFileFormat(VideoFileFormat::m4a); }, "none"},
       }) {
    change();
    EXPECT_TRUE(ModelHarness::spinUntil([&] { return lastMade() == made; })) << "made " << lastMade();
  }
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
