// The start-up gate on its own, over the permission manager on fakes of the
// system: the terms come first and nothing is probed before they are
// accepted; then the display decides between the workspace and the guide;
// the guide's recheck explains a failure or opens the workspace and tells
// the user once its sound runs; the user may force the workspace open. The
// workspace's sound is a stand-in that keeps what it was asked.
#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"
#include "model/services/PermissionFakes.h"

#include "core/Localization.h"
#include "core/SettingsStore.h"
#include "model/services/PermissionManager.h"
#include "model/startup/StartupGateModel.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Each test gets a fresh fixture, so the counters and lists below start empty. Tests set consent
// and the fake display first, then call build, and read what the gate emitted from these members.
class Gate : public IsolatedEnvironment {
 protected:
  // Writes the same key that the first test reads back after acceptance, so a gate built
  // afterwards finds consent already given.
  void consentGiven() { SettingsStore::shared().setBool(u"Brivora.eulaAccepted.v2"_s, true); }
  // Sets what later probes of the fake display report. The successful-recheck test flips it to
  // true after the first check, so only the recheck sees an answering display.
  void displayAnswers(bool answers) {
    fakes.display->access.state =
        answers ? DisplayServerAccess::State::reachable : DisplayServerAccess::State::unreachable;
  }

  // Call this after consentGiven and displayAnswers so the gate is built over that state. The gate
  // receives the manager by reference, and because gate is declared after permissions it is
  // destroyed first.
  StartupGateModel& build() {
    permissions = std::make_unique<PermissionManager>(fakes.services());
    gate = std::make_unique<StartupGateModel>(*permissions, SettingsStore::shared());
    QObject::connect(gate.get(), &StartupGateModel::legalTermsRequested, [this] { ++legalRequests; });
    // Each opening is kept with its callback instead of being run, so a test decides when the
    // sound counts as running.
    QObject::connect(gate.get(), &StartupGateModel::workspaceOpened,
                     [this](bool restartMonitor, const std::function<void()>& running) {
                       soundRequests.push_back({restartMonitor, running});
                     });
    QObject::connect(gate.get(), &StartupGateModel::workspaceForcedOpen, [this] { ++forcedOpenings; });
    // Only the text is kept; the numeric argument is dropped.
    QObject::connect(gate.get(), &StartupGateModel::notice,
                     [this](const QString& message, double) { notices << message; });
    return *gate;
  }

  struct SoundRequest {
    bool restartMonitor;
    std::function<void()> running;
  };

  PermissionFakes fakes;
  std::unique_ptr<PermissionManager> permissions;
  std::unique_ptr<StartupGateModel> gate;
  int legalRequests = 0;
  std::vector<SoundRequest> soundRequests;
  int forcedOpenings = 0;
  QStringList notices;
};

TEST_F(Gate, withoutConsentOnlyTheTermsAreAskedAndAcceptingThemGoesOn) {
  displayAnswers(false);
  auto& gate = build();
  // Read after build, so only probes made by the check itself could change the count checked
  // below.
  const int probesBefore = fakes.display->probes;

  gate.checkBeforeWorkspace();
  EXPECT_TRUE(gate.showLegalConsentModal());
  EXPECT_FALSE(gate.showPermissionGuide());
  EXPECT_FALSE(gate.isWorkspaceUnlocked());
  EXPECT_EQ(legalRequests, 1);
  // The count is unchanged because, with consent missing, the check asked only for the terms and
  // never touched the display.
  EXPECT_EQ(fakes.display->probes, probesBefore);

  gate.acceptLegalTermsAndProceed();
  EXPECT_FALSE(gate.showLegalConsentModal());
  EXPECT_TRUE(gate.legalConsentStore().hasAcceptedLegalTerms());
  EXPECT_TRUE(SettingsStore::shared().boolValue(u"Brivora.eulaAccepted.v2"_s));
  // The checks go on a moment later, and this display does not answer.
  EXPECT_FALSE(gate.showPermissionGuide());
  // Runs the event loop until the deferred check has shown the guide; the test stops here if
  // spinUntil returns false.
  ASSERT_TRUE(spinUntil([&] { return gate.showPermissionGuide(); }));
  EXPECT_FALSE(gate.isWorkspaceUnlocked());
  EXPECT_EQ(legalRequests, 1);
  EXPECT_TRUE(soundRequests.empty());
}

// There is no displayAnswers call, so this test relies on the fake display answering by default.
TEST_F(Gate, withConsentAndAnAnsweringDisplayTheWorkspaceOpensQuietly) {
  consentGiven();
  auto& gate = build();
  gate.checkBeforeWorkspace();

  EXPECT_TRUE(gate.isWorkspaceUnlocked());
  EXPECT_FALSE(gate.showPermissionGuide());
  EXPECT_FALSE(gate.showLegalConsentModal());
  EXPECT_TRUE(gate.areAllPermissionsReady());
  ASSERT_EQ(soundRequests.size(), 1u);
  // A first opening passes false for restarting the monitor; the successful-recheck test expects
  // true instead.
  EXPECT_FALSE(soundRequests[0].restartMonitor);
  EXPECT_EQ(legalRequests, 0);
  EXPECT_TRUE(notices.isEmpty());
}

TEST_F(Gate, withoutAnAnsweringDisplayTheGuideIsShownAndNoSoundIsAskedFor) {
  consentGiven();
  displayAnswers(false);
  auto& gate = build();
  gate.checkBeforeWorkspace();

  EXPECT_TRUE(gate.showPermissionGuide());
  EXPECT_FALSE(gate.isWorkspaceUnlocked());
  EXPECT_FALSE(gate.areAllPermissionsReady());
  EXPECT_TRUE(soundRequests.empty());
}

TEST_F(Gate, aFailedRecheckOnlyExplainsWhatToDo) {
  consentGiven();
  displayAnswers(false);
  auto& gate = build();
  gate.checkBeforeWorkspace();

  bool done = false;
  // The completion callback runs even though the recheck fails, which is what lets the wait below
  // end.
  gate.refreshPermissionsAndMonitor([&] { done = true; });
  ASSERT_TRUE(spinUntil([&] { return done; }));

  EXPECT_TRUE(gate.showPermissionGuide());
  EXPECT_FALSE(gate.isWorkspaceUnlocked());
  // A failure is explained through the manager's guide message, not through a notice.
  EXPECT_FALSE(permissions->guideFeedbackMessage().isEmpty());
  EXPECT_TRUE(soundRequests.empty());
  EXPECT_TRUE(notices.isEmpty());
}

TEST_F(Gate, aSuccessfulRecheckOpensTheWorkspaceAndTellsTheUserOnceItsSoundRuns) {
  consentGiven();
  displayAnswers(false);
  auto& gate = build();
  gate.checkBeforeWorkspace();
  // Seeded so the check below can show that a successful recheck clears an older hint.
  permissions->setGuideFeedbackMessage(u"an earlier hint"_s);
  displayAnswers(true);

  bool done = false;
  gate.refreshPermissionsAndMonitor([&] { done = true; });
  // Waits for the sound request rather than for done, because done is held back until the recorded
  // callback runs.
  ASSERT_TRUE(spinUntil([&] { return !soundRequests.empty(); }));

  EXPECT_TRUE(gate.isWorkspaceUnlocked());
  EXPECT_FALSE(gate.showPermissionGuide());
  EXPECT_TRUE(permissions->guideFeedbackMessage().isEmpty());
  ASSERT_EQ(soundRequests.size(), 1u);
  EXPECT_TRUE(soundRequests[0].restartMonitor);
  // Nothing is said, and the caller not answered, before the sound runs.
  EXPECT_TRUE(notices.isEmpty());
  EXPECT_FALSE(done);

  ASSERT_TRUE(soundRequests[0].running);
  // Calling the recorded callback plays the part of the sound starting; only now should the notice
  // appear and the caller be answered.
  soundRequests[0].running();
  // Built with the same two-language tr call, so the comparison holds in whichever interface
  // language is current.
  EXPECT_EQ(notices, QStringList{::tr("화면 녹화 권한이 확인되어 Solvane을 시작합니다!",
                                      "Screen recording allowed — starting Solvane!")});
  EXPECT_TRUE(done);
}

TEST_F(Gate, forcingTheWorkspaceOpenAsksForItsSoundWithoutACheck) {
  consentGiven();
  displayAnswers(false);
  auto& gate = build();
  gate.checkBeforeWorkspace();

  gate.forceOpenWorkspace();
  EXPECT_TRUE(gate.isWorkspaceUnlocked());
  EXPECT_FALSE(gate.showPermissionGuide());
  // The forced path shows only through workspaceForcedOpen; workspaceOpened is not emitted, so no
  // sound request is recorded.
  EXPECT_EQ(forcedOpenings, 1);
  EXPECT_TRUE(soundRequests.empty());
}

}  // namespace
