// The global and the local key monitor: what each does with a press, that a
// press typed into our window acts once whichever monitor sees it first, and
// that a held shortcut acts only on its first press.
#include "ShortcutStateSnapshot.h"
#include "fakes/FakeGlobalKeyMonitor.h"
#include "model/RecordingSessionFixture.h"

#include "app/shortcuts/KeyboardShortcutMonitors.h"
#include "model/shortcuts/ShortcutManager.h"
#include "platform/input/x11/KeyCodeTranslation.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

namespace {

using namespace Qt::StringLiterals;

// Virtual key codes used by the tests.
constexpr uint16_t keyB = 11, keyX = 7, escape = 53;

// One of our windows; counts the key presses that reach it.
class OwnWindow : public QWindow {
 public:
  int keyPresses = 0;

 protected:
  void keyPressEvent(QKeyEvent*) override { ++keyPresses; }
};

// Builds a raw key-down as the global monitor reports it; the tests show that events with equal
// serverTime count as one press and different times as separate presses.
KeyDownEvent press(uint16_t keyCode, uint64_t modifiers, uint32_t serverTime, bool isRepeat = false) {
  KeyDownEvent event;
  event.keyCode = keyCode;
  event.modifierFlags = modifiers;
  event.charactersIgnoringModifiers = u"b"_s;
  event.isRepeat = isRepeat;
  event.serverTime = serverTime;
  return event;
}

class KeyMonitors : public RecordingSessionFixture {
 protected:
  // Opens the model, builds the monitors on it and on the fake global monitor, and requires
  // install to succeed before any press is typed.
  void SetUp() override {
    RecordingSessionFixture::SetUp();
    openModel();
    monitors = std::make_unique<KeyboardShortcutMonitors>(harness.model(), global);
    ASSERT_TRUE(monitors->install());
  }
  void TearDown() override {
    // The monitors are destroyed before the fixture tears down the model they use.
    monitors.reset();
    RecordingSessionFixture::TearDown();
  }

  // Qt hands the press to our window; true when it got through to it.
  bool typeIntoOwnWindow(const KeyDownEvent& event) {
    const int before = window.keyPresses;
    // Only option and shift are turned into Qt modifiers.
    Qt::KeyboardModifiers modifiers;
    if (event.modifierFlags & ModifierFlag::option) modifiers |= Qt::AltModifier;
    if (event.modifierFlags & ModifierFlag::shift) modifiers |= Qt::ShiftModifier;
    // The Qt event carries the X key code as its native scan code and the server time as its
    // timestamp, so the local monitor can match it with the raw event.
    QKeyEvent key(QEvent::KeyPress, 0, modifiers, *KeyCodeTranslation::xKeyCode(event.keyCode), 0, 0, QString(),
                  event.isRepeat);
    key.setTimestamp(event.serverTime);
    QCoreApplication::sendEvent(&window, &key);
    return window.keyPresses > before;
  }
  // The privacy shield toggles on each action of the option+B shortcut, so its state shows how
  // many times the shortcut acted.
  bool shieldOn() { return harness.model().live().isPrivacyShieldActive(); }
  ShortcutManager& shortcuts() { return harness.model().shortcutManager(); }

  FakeGlobalKeyMonitor global;
  OwnWindow window;
  std::unique_ptr<KeyboardShortcutMonitors> monitors;
};

// Option+B at server time 1000.
const KeyDownEvent optionB = press(keyB, ModifierFlag::option, 1000);

TEST_F(KeyMonitors, aShortcutTypedIntoAnotherApplicationRunsItsAction) {
  global.deliver(optionB);
  EXPECT_TRUE(shieldOn());
}

TEST_F(KeyMonitors, aShortcutTypedIntoOurWindowRunsItsActionAndNeverReachesTheWindow) {
  // The monitor swallows the press, so the window's count does not grow.
  EXPECT_FALSE(typeIntoOwnWindow(optionB));
  EXPECT_TRUE(shieldOn());
}

TEST_F(KeyMonitors, otherKeysReachOurWindow) {
  EXPECT_TRUE(typeIntoOwnWindow(press(keyX, 0, 1000)));
  // Option+Shift+B does not trigger the shortcut, so its modifiers must match exactly.
  EXPECT_TRUE(typeIntoOwnWindow(press(keyB, ModifierFlag::option | ModifierFlag::shift, 1001)));
  EXPECT_FALSE(shieldOn());
}

TEST_F(KeyMonitors, aPressSeenByBothMonitorsActsOnceWhicheverComesFirst) {
  // Our window first, then the raw event of the same press.
  EXPECT_FALSE(typeIntoOwnWindow(optionB));
  global.deliver(optionB);
  // After the window event acted, the raw copy with the same time adds nothing; one toggle leaves
  // the shield on.
  EXPECT_TRUE(shieldOn());

  // The raw event first: the window still never gets the press.
  const KeyDownEvent again = press(keyB, ModifierFlag::option, 2000);
  global.deliver(again);
  EXPECT_FALSE(typeIntoOwnWindow(again));
  // The new press toggles the shield once, back off, so the later window event of the same press
  // did not act again.
  EXPECT_FALSE(shieldOn());
}

TEST_F(KeyMonitors, twoPressesOfTheSameShortcutActTwice) {
  global.deliver(optionB);
  // A different server time is a new press, so the shield is toggled off again.
  EXPECT_FALSE(typeIntoOwnWindow(press(keyB, ModifierFlag::option, 1500)));
  EXPECT_FALSE(shieldOn());
}

TEST_F(KeyMonitors, aHeldShortcutActsOnlyOnItsFirstPress) {
  struct Case {
    const char* name;
    std::function<void(const KeyDownEvent&)> type;
  };
  const Case cases[] = {
      {"another application", [&](const KeyDownEvent& event) { global.deliver(event); }},
      {"our window", [&](const KeyDownEvent& event) { EXPECT_FALSE(typeIntoOwnWindow(event)); }},
  };
  // Times keep rising across both cases so no press reuses an earlier time.
  uint32_t time = 3000;
  for (const Case& c : cases) {
    harness.model().live().setIsPrivacyShieldActive(false);
    c.type(press(keyB, ModifierFlag::option, ++time));
    // Auto-repeats must not act; any that did would toggle the shield again.
    for (int repeat = 0; repeat < 3; ++repeat) c.type(press(keyB, ModifierFlag::option, ++time, true));
    EXPECT_TRUE(shieldOn()) << c.name;
  }
}

TEST_F(KeyMonitors, escapeCancelsAWindowPickFromAnyApplication) {
  harness.model().captureTarget().setIsPickingWindowActively(true);
  // Escape ends an active window pick even when typed into another application.
  global.deliver(press(escape, 0, 1000));
  EXPECT_FALSE(harness.model().captureTarget().isPickingWindowActively());

  harness.model().captureTarget().setIsPickingWindowActively(true);
  EXPECT_FALSE(typeIntoOwnWindow(press(escape, 0, 1001)));
  EXPECT_FALSE(harness.model().captureTarget().isPickingWindowActively());
}

TEST_F(KeyMonitors, whileARowListensOurWindowsKeyPressesAreRecordedAndNoShortcutActs) {
  // While toggleRecord's row listens, a raw press from another application is neither acted on nor
  // recorded.
  shortcuts().setRecordingAction(ShortcutAction::toggleRecord);
  global.deliver(optionB);
  EXPECT_FALSE(shieldOn());
  EXPECT_EQ(shortcuts().recordingAction(), ShortcutAction::toggleRecord);

  const KeyDownEvent optionX = press(keyX, ModifierFlag::option, 1001);
  EXPECT_FALSE(typeIntoOwnWindow(optionX));
  EXPECT_FALSE(shortcuts().recordingAction());
  // The recorded combo keeps the code, the modifiers and the event's characters, the b set by
  // press.
  EXPECT_EQ(shortcuts().bindings().at(ShortcutAction::toggleRecord), (KeyCombo{keyX, ModifierFlag::option, u"b"_s}));
  EXPECT_FALSE(shieldOn());
}

TEST_F(KeyMonitors, escapeIntoOurWindowWhileListeningEndsTheListeningOnly) {
  harness.model().captureTarget().setIsPickingWindowActively(true);
  shortcuts().setRecordingAction(ShortcutAction::toggleRecord);
  // Escape while listening only ends the listening; the window pick stays active.
  EXPECT_FALSE(typeIntoOwnWindow(press(escape, 0, 1000)));
  EXPECT_FALSE(shortcuts().recordingAction());
  EXPECT_TRUE(harness.model().captureTarget().isPickingWindowActively());
}

TEST_F(KeyMonitors, beforeTheStartUpGateAShortcutDoesNothingButIsStillKeptFromOurWindow) {
  // With the workspace locked, shortcuts do nothing, yet the window still does not get the press.
  harness.model().startupGate().setIsWorkspaceUnlocked(false);
  global.deliver(optionB);
  EXPECT_FALSE(typeIntoOwnWindow(press(keyB, ModifierFlag::option, 1001)));
  EXPECT_FALSE(shieldOn());
}

TEST_F(KeyMonitors, removedMonitorsNoLongerActOrSwallow) {
  monitors->remove();
  // remove clears the handler installed on the fake global monitor.
  EXPECT_FALSE(global.handler);
  EXPECT_TRUE(typeIntoOwnWindow(optionB));
  EXPECT_FALSE(shieldOn());
}

}  // namespace
