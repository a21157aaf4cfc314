// The shortcuts tab over the model's shortcut manager: the reset, the notice,
// the recorder rows' looks and buttons, and the end of a listening row when
// the tab or its window goes.
#include "SettingsTabFixture.h"

#include "model/shortcuts/ShortcutManager.h"

using namespace Qt::StringLiterals;

namespace {

// Tests compare the value stored under this key with encodeShortcutBindings of an expected map, so
// a change to either the key or the encoding shows up here.
const QString shortcutsKey = u"Brivora.customShortcuts.v1"_s;

class ShortcutsTabTest : public SettingsTabFixture {
 protected:
  // English is set before the tab loads so every expected text below is the English one. The
  // ASSERT wrapper makes SetUp stop if loading fails, and GoogleTest then skips the test body that
  // would look for items.
  void SetUp() override {
    SettingsTabFixture::SetUp();
    model->preferences().setLanguage(AppLanguage::en);
    ASSERT_NO_FATAL_FAILURE(loadTab(u"ShortcutsTab.qml"_s));
  }

  ShortcutManager& shortcuts() { return model->shortcutManager(); }
  // Each action's row is found by the object name "recorderRow_" followed by the action's name, so
  // the QML has to keep that naming for every lookup here.
  QQuickItem* row(const char* action) const { return item(("recorderRow_"_ba + action).constData()); }
  // Returns "<missing>" when the row or its keyText item is absent. A missing item then fails as a
  // text mismatch instead of a null dereference.
  QString keyText(const char* action) const {
    QQuickItem* found = item("keyText", row(action));
    return found ? found->property("text").toString() : u"<missing>"_s;
  }
  // Asserts that the button exists and names the action and button if it does not. A failed ASSERT
  // only returns from this helper, so the caller goes on. The settle lets the bindings catch up
  // before the caller reads state.
  void clickIn(const char* action, const char* button) {
    QQuickItem* target = item(button, row(action));
    ASSERT_NE(target, nullptr) << action << " " << button;
    click(target);
    settle();
  }
};

TEST_F(ShortcutsTabTest, ShowsOneRowPerActionInOrderWithoutANoticeAtFirst) {
  EXPECT_EQ(text("noticeRow", "notice"), QString());
  EXPECT_FALSE(shown("noticeRow"));
  const char* actions[] = {"toggleRecord",      "togglePause",         "takeScreenshot",
                           "toggleAISoundAuto", "togglePrivacyShield", "toggleDrawingPalette"};
  QList<QQuickItem*> rows;
  for (const char* action : actions) {
    ASSERT_NE(row(action), nullptr) << action;
    rows << row(action);
  }
  // Strictly rising y means the six rows must be laid out top to bottom in the order of the
  // actions array.
  for (qsizetype i = 1; i < rows.size(); ++i) EXPECT_GT(rows[i]->y(), rows[i - 1]->y());
  EXPECT_EQ(text("recorderRow_toggleRecord", "title"), u"Start / Stop Recording"_s);
  EXPECT_EQ(keyText("toggleRecord"), u"Alt+R"_s);
  EXPECT_EQ(text("recorderRow_toggleRecord", "editText"), u"Edit"_s);
  EXPECT_TRUE(item("clearButton", row("toggleRecord"))->isVisible());
  EXPECT_EQ(item("tip")->property("text").toString(),
            u"Tip: Function keys F1–F12 can be assigned standalone without modifier keys."_s);
}

TEST_F(ShortcutsTabTest, ResetStoresEveryDefaultAndItsNoticeNamesAllSix) {
  // The cleared binding gives the reset something to restore. The listening row set next checks
  // that a reset leaves listening as it is.
  shortcuts().clearBinding(ShortcutAction::toggleDrawingPalette);
  shortcuts().setRecordingAction(ShortcutAction::takeScreenshot);
  settle();
  ASSERT_EQ(keyText("toggleDrawingPalette"), u"Click to set"_s);

  click("resetButton");
  settle();

  // The whole stored value is compared, so the reset has to write all six defaults, not only the
  // one that was cleared.
  EXPECT_EQ(stored().data(shortcutsKey), encodeShortcutBindings(ShortcutManager::defaultBindings()));
  EXPECT_TRUE(shown("noticeRow"));
  EXPECT_EQ(text("noticeRow", "notice"),
            u"All shortcuts have been reset to defaults (Alt+R, Alt+P, Alt+S, Alt+A, Alt+B, Alt+D)."_s);
  EXPECT_EQ(keyText("toggleDrawingPalette"), u"Alt+D"_s);
  // A listening row goes on listening.
  EXPECT_EQ(keyText("takeScreenshot"), u"Press keys… (ESC cancel)"_s);
}

TEST_F(ShortcutsTabTest, TheKeyButtonListensAndAnotherRowTakesTheListeningOver) {
  // An earlier notice is set so the first key-button click can be seen to hide it.
  shortcuts().setValidationNotice(u"earlier"_s);
  clickIn("toggleRecord", "keyButton");
  EXPECT_EQ(shortcuts().recordingAction(), ShortcutAction::toggleRecord);
  EXPECT_EQ(keyText("toggleRecord"), u"Press keys… (ESC cancel)"_s);
  EXPECT_FALSE(item("editText", row("toggleRecord"))->isVisible());
  EXPECT_THAT(colour(item("keyBackground", row("toggleRecord")), "color"), IsColour(rgba(0.12, 0.4, 0.22, 0.65)));
  EXPECT_FALSE(shown("noticeRow"));

  // Clicking a second row's key button moves listening to that row, and the first row goes back to
  // showing "Alt+R".
  clickIn("togglePause", "keyButton");
  EXPECT_EQ(shortcuts().recordingAction(), ShortcutAction::togglePause);
  EXPECT_EQ(keyText("toggleRecord"), u"Alt+R"_s);
  EXPECT_EQ(keyText("togglePause"), u"Press keys… (ESC cancel)"_s);

  // A second click on the listening row's own button ends listening: recordingAction becomes empty
  // and the row shows "Alt+P" again.
  clickIn("togglePause", "keyButton");
  EXPECT_FALSE(shortcuts().recordingAction());
  EXPECT_EQ(keyText("togglePause"), u"Alt+P"_s);
}

TEST_F(ShortcutsTabTest, TheClearButtonRemovesTheStoredShortcutAndEndsListening) {
  // Listening is started first, so the clear button is seen both to remove the binding and to end
  // listening.
  clickIn("takeScreenshot", "keyButton");
  clickIn("takeScreenshot", "clearButton");
  EXPECT_FALSE(shortcuts().recordingAction());
  EXPECT_EQ(keyText("takeScreenshot"), u"Click to set"_s);
  EXPECT_FALSE(item("clearButton", row("takeScreenshot"))->isVisible());
  // The expected stored value is the defaults without the screenshot entry, so clearing one action
  // leaves the other five stored as they were.
  ShortcutBindings expected = ShortcutManager::defaultBindings();
  expected.erase(ShortcutAction::takeScreenshot);
  EXPECT_EQ(stored().data(shortcutsKey), encodeShortcutBindings(expected));
}

TEST_F(ShortcutsTabTest, ClosingTheWindowEndsTheListening) {
  clickIn("toggleRecord", "keyButton");
  // Hiding the view stands for closing the settings window.
  view->hide();
  EXPECT_FALSE(shortcuts().recordingAction());
  // Global shortcuts work again.
  EXPECT_EQ(shortcuts().matchedAction({15, ModifierFlag::option, u"r"_s}), ShortcutAction::toggleRecord);
}

TEST_F(ShortcutsTabTest, HidingTheTabEndsTheListening) {
  clickIn("toggleRecord", "keyButton");
  // Only the tab's root item is hidden while the window stays shown, and that alone ends
  // listening.
  rootItem()->setVisible(false);
  EXPECT_FALSE(shortcuts().recordingAction());
}

TEST_F(ShortcutsTabTest, LeavingTheTabEndsTheListening) {
  // The tab as a window shows it among others: made and dropped by a loader.
  ASSERT_NO_FATAL_FAILURE(loadInline(
      "import QtQuick\n"
      "import Brivora.Ui\n"
      "Item {\n"
      "  id: window\n"
      "  required property ViewModelBridge vm\n"
      "  width: 700; height: 800\n"
      "  Loader { objectName: \"tabLoader\"; anchors.fill: parent\n"
      "    sourceComponent: Component { ShortcutsTab { vm: window.vm } } }\n"
      "}\n",
      {{u"vm"_s, QVariant::fromValue<QObject*>(bridge.get())}}));
  clickIn("togglePause", "keyButton");
  ASSERT_EQ(shortcuts().recordingAction(), ShortcutAction::togglePause);
  // Deactivating the loader drops the tab. Posted DeferredDelete events are sent so the tab is
  // actually destroyed before the check that its going ended listening.
  item("tabLoader")->setProperty("active", false);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(shortcuts().recordingAction());
}

TEST_F(ShortcutsTabTest, TextsFollowTheLanguageButTheNoticeKeepsItsOwn) {
  // The notice is made while English is active. After the switch to Korean, the titles and buttons
  // change but the notice keeps its English text, so a notice is fixed when it is made.
  click("resetButton");
  settle();
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  EXPECT_EQ(item("title")->property("text").toString(), u"단축키 내 맘대로 설정"_s);
  EXPECT_EQ(text("recorderRow_togglePause", "title"), u"일시정지 / 이어찍기"_s);
  EXPECT_EQ(text("recorderRow_togglePause", "editText"), u"변경"_s);
  EXPECT_EQ(text("noticeRow", "notice"),
            u"All shortcuts have been reset to defaults (Alt+R, Alt+P, Alt+S, Alt+A, Alt+B, Alt+D)."_s);
}

}  // namespace
