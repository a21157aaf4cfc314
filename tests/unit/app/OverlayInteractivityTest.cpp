/*
 * Checks the overlay interactivity rule as a table. Each row feeds overlayInteractivity one
 * OverlayRuleInput and compares the resulting OverlayRuleOutcome field by field. The rows cover a
 * locked workspace, a shown guide, each capture target mode, each recording state, the picking
 * flag, the secondary window key and dragging. A failing row is reported by its name.
 */
#include "app/panels/OverlayInteractivity.h"

#include <gtest/gtest.h>

namespace {

using enum RecordingState;
// Short aliases so each table row fits on one line.
constexpr auto area = CaptureTargetMode::area;
constexpr auto window = CaptureTargetMode::window;
constexpr auto fullScreen = CaptureTargetMode::fullScreen;

// The name labels a failing row in the expectation messages.
struct Case {
  const char* name;
  OverlayRuleInput input;
  OverlayRuleOutcome expected;
};

// Fields: shown, picking, ignoresMouse, level, handlesVisible, dropBehind, dragging.
const Case cases[] = {
    {"locked", {false, false, idle, area, false, false, false}, {false, false, true, 0, false, false, false}},
    {"locked while dragging", {false, false, idle, area, false, true, true}, {false, false, true, 0, false, false, false}},
    {"guide shown", {true, true, idle, window, true, false, false}, {false, false, true, 0, false, false, false}},
    {"idle area", {true, false, idle, area, false, false, false}, {true, false, true, 26, true, false, false}},
    {"area while dragging", {true, false, idle, area, false, false, true}, {true, false, true, 26, true, false, true}},
    {"idle full screen", {true, false, idle, fullScreen, false, false, false}, {true, false, true, 26, false, false, false}},
    {"picking a window", {true, false, idle, window, true, false, false}, {true, true, false, 26, false, false, false}},
    {"window mode not picking", {true, false, idle, window, false, false, false}, {true, false, true, 26, false, false, false}},
    {"picking flag in area mode", {true, false, idle, area, true, false, false}, {true, false, true, 26, true, false, false}},
    {"picking flag while recording", {true, false, recording, window, true, false, false}, {true, false, true, 26, false, false, false}},
    {"picking flag while paused", {true, false, paused, window, true, false, false}, {true, false, true, 26, false, false, false}},
    {"picking while starting", {true, false, starting, window, true, false, false}, {true, true, false, 26, false, false, false}},
    {"secondary window key", {true, false, idle, area, false, true, false}, {true, false, true, 0, true, true, false}},
    {"secondary window key while picking", {true, false, idle, window, true, true, false}, {true, true, false, 26, false, true, false}},
    {"recording area", {true, false, recording, area, false, false, false}, {true, false, true, 26, false, false, false}},
    {"paused area", {true, false, paused, area, false, false, false}, {true, false, true, 26, false, false, false}},
    {"stopping area", {true, false, stopping, area, false, false, false}, {true, false, true, 26, true, false, false}},
};

// The rows expect the following. Picking turns on only in window mode with the picking flag set,
// while idle or starting, and then the overlays take the mouse. Handles show only in area mode
// while idle or stopping. Dragging is reported only where handles show. The secondary window key
// sets dropBehind and drops the level from 26 to 0 unless a window is being picked.
TEST(OverlayInteractivity, followsTheRuleForEveryState) {
  for (const Case& c : cases) {
    const OverlayRuleOutcome outcome = overlayInteractivity(c.input);
    EXPECT_EQ(outcome.overlaysShown, c.expected.overlaysShown) << c.name;
    EXPECT_EQ(outcome.ignoresMouse, c.expected.ignoresMouse) << c.name;
    EXPECT_EQ(outcome.handlesVisible, c.expected.handlesVisible) << c.name;
    EXPECT_EQ(outcome.handlesDropBehindNormalWindows, c.expected.handlesDropBehindNormalWindows) << c.name;
    EXPECT_EQ(outcome.handlesDragging, c.expected.handlesDragging) << c.name;
    if (!c.expected.overlaysShown) continue;  // hidden overlays keep their mode and level
    EXPECT_EQ(outcome.picking, c.expected.picking) << c.name;
    EXPECT_EQ(outcome.level, c.expected.level) << c.name;
  }
}

}  // namespace
