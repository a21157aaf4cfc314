// The listening rules of the shortcut settings rows, and the end of listening
// when their window closes.
#include "ui/settings/ShortcutRecorderRow.h"
#include "model/shortcuts/ShortcutManager.h"

#include "IsolatedEnvironment.h"

#include <QWindow>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Both rows share one manager over the shared settings store; the manager holds which action is
// listening, so each row sees the other's state.
class RecorderRows : public IsolatedEnvironment {
 protected:
  ShortcutManager manager{SettingsStore::shared()};
  ShortcutRecorderRow record{ShortcutAction::toggleRecord, manager};
  ShortcutRecorderRow pause{ShortcutAction::togglePause, manager};
};

TEST_F(RecorderRows, pressingAnotherRowsKeyButtonMovesTheListeningAndClearsTheNotice) {
  record.pressKeyButton();
  manager.setValidationNotice(u"refused"_s);
  int listeningChanges = 0;
  QObject::connect(&record, &ShortcutRecorderRow::isListeningChanged, [&] { ++listeningChanges; });

  // Pressing a second row moves the listening to it and clears the notice, and the first row must
  // signal its change at least once.
  pause.pressKeyButton();

  EXPECT_FALSE(record.isListening());
  EXPECT_TRUE(pause.isListening());
  EXPECT_FALSE(manager.validationNotice());
  EXPECT_GE(listeningChanges, 1);
}

TEST_F(RecorderRows, pressingTheListeningRowsKeyButtonStopsAndKeepsShortcutAndNotice) {
  const KeyCombo before = manager.bindings().at(ShortcutAction::toggleRecord);
  record.pressKeyButton();
  manager.setValidationNotice(u"refused"_s);

  // Pressing the listening row again cancels, keeping the earlier binding and the notice.
  record.pressKeyButton();

  EXPECT_FALSE(record.isListening());
  EXPECT_FALSE(manager.recordingAction());
  EXPECT_EQ(manager.bindings().at(ShortcutAction::toggleRecord), before);
  EXPECT_EQ(manager.validationNotice(), u"refused"_s);
}

TEST_F(RecorderRows, clearingAListeningRowRemovesTheShortcutAndStopsListening) {
  record.pressKeyButton();
  // Clearing removes only this row's shortcut; the other row keeps its own.
  record.pressClearButton();

  EXPECT_FALSE(record.hasShortcut());
  EXPECT_FALSE(record.isListening());
  EXPECT_TRUE(pause.hasShortcut());
}

TEST_F(RecorderRows, hidingTheRowsWindowEndsTheListening) {
  QWindow settings;
  // Connects the window's hiding to ending the capture, before the window is shown or hidden.
  endShortcutListeningWhenHidden(settings, manager);
  settings.show();
  record.pressKeyButton();

  settings.hide();

  // Once listening has ended, key code 15 with Option and text r matches toggleRecord again.
  EXPECT_FALSE(manager.recordingAction());
  // Global shortcuts work again.
  EXPECT_EQ(manager.matchedAction({15, ModifierFlag::option, u"r"_s}), ShortcutAction::toggleRecord);
}

TEST_F(RecorderRows, showingTheRowsWindowLeavesTheListeningAlone) {
  QWindow settings;
  endShortcutListeningWhenHidden(settings, manager);
  record.pressKeyButton();

  // Showing the window does not touch a capture already under way.
  settings.show();

  EXPECT_EQ(manager.recordingAction(), ShortcutAction::toggleRecord);
}

}  // namespace
