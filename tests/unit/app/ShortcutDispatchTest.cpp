// Each shortcut action runs its one model operation, and none runs before the
// workspace is unlocked.
#include "ShortcutStateSnapshot.h"
#include "model/RecordingSessionFixture.h"

#include "app/shortcuts/ShortcutDispatch.h"

#include <functional>

namespace {

// One parameter per action: the action itself and a function that applies its one expected change
// to a snapshot taken before it runs.
struct DispatchCase {
  ShortcutAction action;
  // What the action changes in the snapshot taken before it.
  std::function<void(ShortcutStateSnapshot&)> expectedChange;
};

class ShortcutDispatch : public RecordingSessionFixture, public ::testing::WithParamInterface<DispatchCase> {};

// The whole snapshot is compared, so an action that changes nothing, or changes anything besides
// its own field, fails.
TEST_P(ShortcutDispatch, runsExactlyTheActionsModelOperation) {
  const DispatchCase& c = GetParam();
  openModel();
  // Pause needs a recording to pause.
  if (c.action == ShortcutAction::togglePause) {
    ASSERT_TRUE(startRecording());
  }
  ShortcutStateSnapshot expected = ShortcutStateSnapshot::of(harness);
  c.expectedChange(expected);

  performShortcutAction(harness.model(), c.action);

  // The model may apply the change later, so this spins until the snapshot matches.
  EXPECT_TRUE(ModelHarness::spinUntil([&] { return ShortcutStateSnapshot::of(harness) == expected; }))
      << rawValue(c.action).toStdString();
  // An extra spin and a second check catch any further change that is queued after the expected
  // one.
  ModelHarness::spin();
  EXPECT_TRUE(ShortcutStateSnapshot::of(harness) == expected) << rawValue(c.action).toStdString();
}

// The name generator uses each action's raw value, so every instance is named after its action.
INSTANTIATE_TEST_SUITE_P(
    EveryAction, ShortcutDispatch,
    ::testing::Values(
        DispatchCase{ShortcutAction::toggleRecord, [](auto& s) { s.recordingState = RecordingState::recording; }},
        DispatchCase{ShortcutAction::togglePause, [](auto& s) { s.recordingState = RecordingState::paused; }},
        DispatchCase{ShortcutAction::takeScreenshot, [](auto& s) { ++s.screenshots; }},
        DispatchCase{ShortcutAction::toggleAISoundAuto, [](auto& s) { s.aiSoundAutoArmed = true; }},
        DispatchCase{ShortcutAction::togglePrivacyShield, [](auto& s) { s.privacyShield = true; }},
        DispatchCase{ShortcutAction::toggleDrawingPalette, [](auto& s) { s.drawingPalette = true; }}),
    [](const auto& info) { return rawValue(info.param.action).toStdString(); });

class LockedWorkspace : public RecordingSessionFixture {};

TEST_F(LockedWorkspace, noActionRunsBeforeTheStartUpGateIsPassed) {
  openModel();
  // Closes the start-up gate after the model is open, so every action meets the locked gate.
  harness.model().startupGate().setIsWorkspaceUnlocked(false);
  const ShortcutStateSnapshot before = ShortcutStateSnapshot::of(harness);

  for (const ShortcutAction action : allCases(ShortcutAction{})) performShortcutAction(harness.model(), action);
  // Gives any queued operation time to run before the snapshot is compared.
  ModelHarness::spin(100);

  EXPECT_TRUE(ShortcutStateSnapshot::of(harness) == before);
}

}  // namespace
