/*
 * Checks ShortcutManager, which holds the action bindings, loads them from a SettingsStore under
 * one key, and records new shortcuts. Stored members override defaultBindings. Unreadable storage
 * leaves the defaults in use and is reported through storageProblem until the first change writes
 * a fresh map. Recording starts with setRecordingAction; tryAssign then cancels on the escape
 * press, refuses presses that could be typing or that another action holds, and otherwise stores
 * the combo and ends recording. matchedAction finds the action for a press only when nothing is
 * being recorded, and each setter signals even an equal value.
 */
#include "model/shortcuts/ShortcutManager.h"

#include "core/Localization.h"
#include "core/SettingsStore.h"

#include "IsolatedEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The settings key the manager reads at construction and writes after each change to the bindings.
const QString storageKey = u"Brivora.customShortcuts.v1"_s;

constexpr uint64_t shift = ModifierFlag::shift;
constexpr uint64_t option = ModifierFlag::option;
constexpr uint64_t command = ModifierFlag::command;
constexpr uint64_t capsLock = 0x10000;
constexpr uint64_t function = 0x800000;

// The English notice for presses that could be typing; refusalKo is the same notice in Korean.
const QString refusalEn =
    u"Press F1–F12 or hold Alt / Super / Ctrl to avoid accidental triggers while typing!"_s;
const QString refusalKo =
    u"필기 중 오작동 방지를 위해 F1~F12 기능키를 누르시거나, Alt·Super·Ctrl 키와 함께 눌러주세요!"_s;

class ShortcutManagerTest : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    // Sets English so the English notices below hold whatever language an earlier test left set.
    L10n::setCurrent(AppLanguage::en);
  }

  std::optional<QByteArray> stored() const { return store.data(storageKey); }
  // What a later launch finds in the file.
  std::optional<QByteArray> storedInFile() const { return SettingsStore(settingsFile()).data(storageKey); }

  // Every manager here is built on this shared store, so calling setData before construction plays
  // the part of an earlier launch's saved settings.
  SettingsStore& store = SettingsStore::shared();
};

// The defaults with one action changed: a combo replaces that action's binding and nullopt removes
// it, which is the map a manager holds after one assignment or clear.
ShortcutBindings defaultsWith(ShortcutAction action, std::optional<KeyCombo> combo) {
  ShortcutBindings bindings = ShortcutManager::defaultBindings();
  if (combo) {
    bindings[action] = *combo;
  } else {
    bindings.erase(action);
  }
  return bindings;
}

}  // namespace

TEST(ShortcutManager, defaultsAreOptionWithSixLetters) {
  const ShortcutBindings expected = {
      {ShortcutAction::toggleRecord, {15, option, u"R"_s}},
      {ShortcutAction::togglePause, {35, option, u"P"_s}},
      {ShortcutAction::takeScreenshot, {1, option, u"S"_s}},
      {ShortcutAction::toggleAISoundAuto, {0, option, u"A"_s}},
      {ShortcutAction::togglePrivacyShield, {11, option, u"B"_s}},
      {ShortcutAction::toggleDrawingPalette, {2, option, u"D"_s}},
  };
  EXPECT_EQ(ShortcutManager::defaultBindings(), expected);
}

TEST_F(ShortcutManagerTest, firstLaunchHoldsTheDefaultsAndWritesNothing) {
  const ShortcutManager manager{store};
  EXPECT_EQ(manager.bindings(), ShortcutManager::defaultBindings());
  EXPECT_FALSE(manager.recordingAction());
  EXPECT_FALSE(manager.validationNotice());
  EXPECT_FALSE(manager.storageProblem());
  // Holding the defaults does not save them; the key stays absent until something changes.
  EXPECT_FALSE(store.contains(storageKey));
}

TEST_F(ShortcutManagerTest, storedShortcutsAreCompletedByTheDefaultsAndForeignMembersDropped) {
  // startStream names no action and is dropped. togglePause becomes command+p, and the other five
  // actions keep their defaults.
  const QByteArray fixture = R"({"togglePause":{"keyCode":35,"modifierRawValue":1048576,"keyCharacter":"p"},)"
                             R"("startStream":{"keyCode":1,"modifierRawValue":524288,"keyCharacter":"s"}})";
  store.setData(storageKey, fixture);
  ShortcutManager manager{store};
  EXPECT_EQ(manager.bindings(), defaultsWith(ShortcutAction::togglePause, KeyCombo{35, command, u"p"_s}));
  EXPECT_FALSE(manager.storageProblem());
  EXPECT_EQ(stored(), fixture);  // loading writes nothing back

  // The first write stores the whole merged map minus the cleared action, so startStream is gone
  // from the file and togglePause keeps command (1048576).
  manager.clearBinding(ShortcutAction::toggleAISoundAuto);
  EXPECT_EQ(storedInFile(),
            R"({"toggleRecord":{"keyCode":15,"modifierRawValue":524288,"keyCharacter":"R"},)"
            R"("togglePause":{"keyCode":35,"modifierRawValue":1048576,"keyCharacter":"p"},)"
            R"("takeScreenshot":{"keyCode":1,"modifierRawValue":524288,"keyCharacter":"S"},)"
            R"("togglePrivacyShield":{"keyCode":11,"modifierRawValue":524288,"keyCharacter":"B"},)"
            R"("toggleDrawingPalette":{"keyCode":2,"modifierRawValue":524288,"keyCharacter":"D"}})");
}

TEST_F(ShortcutManagerTest, unreadableStoredShortcutsStayStoredUntilTheUserChangesOne) {
  // A cut-off object, a member missing keyCharacter, and an array: each one fails the whole
  // decode.
  const QByteArray unreadable[] = {
      "{\"toggleRecord\":{\"keyCode\":15,",
      R"({"toggleRecord":{"keyCode":15,"modifierRawValue":524288}})",
      R"(["toggleRecord"])",
  };
  for (const QByteArray& fixture : unreadable) {
    store.setData(storageKey, fixture);
    ShortcutManager manager{store};
    EXPECT_EQ(manager.bindings(), ShortcutManager::defaultBindings()) << fixture.constData();
    EXPECT_EQ(manager.storageProblem(),
              u"The saved shortcut settings could not be read, so the default shortcuts are in use. "
              u"Changing a shortcut saves new settings."_s);
    EXPECT_FALSE(manager.validationNotice());
    // Loading does not overwrite the unreadable text; only the change below does.
    EXPECT_EQ(storedInFile(), fixture);

    manager.setRecordingAction(ShortcutAction::takeScreenshot);
    // A successful assignment writes the manager's whole map and clears storageProblem.
    manager.tryAssign({1, command, u"s"_s}, ShortcutAction::takeScreenshot);
    EXPECT_FALSE(manager.storageProblem());
    EXPECT_EQ(storedInFile(), encodeShortcutBindings(manager.bindings()));
  }
}

TEST_F(ShortcutManagerTest, unreadableStorageIsReportedInKorean) {
  L10n::setCurrent(AppLanguage::ko);
  store.setData(storageKey, "garbage");
  const ShortcutManager manager{store};
  EXPECT_EQ(manager.storageProblem(),
            u"저장된 단축키 설정을 읽을 수 없어 기본 단축키를 사용합니다. 단축키를 바꾸면 새 설정으로 저장됩니다."_s);
}

TEST_F(ShortcutManagerTest, aClearedShortcutIsAbsentFromStorageAndTheDefaultAgainAtNextLaunch) {
  {
    ShortcutManager manager{store};
    // Clearing a binding leaves an existing notice as it was.
    manager.setValidationNotice(u"kept"_s);
    manager.clearBinding(ShortcutAction::togglePrivacyShield);
    EXPECT_EQ(manager.bindings(), defaultsWith(ShortcutAction::togglePrivacyShield, std::nullopt));
    EXPECT_EQ(manager.shortcutLabel(ShortcutAction::togglePrivacyShield), u"None"_s);
    EXPECT_EQ(manager.validationNotice(), u"kept"_s);
    // value_or("") turns a missing key into text that fails to decode, so the ASSERT_TRUE also
    // catches a write that never happened.
    const auto storedMap = decodeShortcutBindings(storedInFile().value_or(""));
    ASSERT_TRUE(storedMap);
    EXPECT_FALSE(storedMap->contains(ShortcutAction::togglePrivacyShield));
    EXPECT_EQ(storedMap->size(), 5u);
  }
  // Missing members are filled from the defaults at load, so a cleared shortcut comes back on the
  // next launch.
  const ShortcutManager nextLaunch{store};
  EXPECT_EQ(nextLaunch.bindings(), ShortcutManager::defaultBindings());
}

TEST_F(ShortcutManagerTest, clearingTheRecordedActionEndsTheRecording) {
  ShortcutManager manager{store};
  manager.setRecordingAction(ShortcutAction::togglePause);
  // Clearing a different action leaves recording on; only clearing the action being recorded ends
  // it.
  manager.clearBinding(ShortcutAction::toggleRecord);
  EXPECT_EQ(manager.recordingAction(), ShortcutAction::togglePause);
  manager.clearBinding(ShortcutAction::togglePause);
  EXPECT_FALSE(manager.recordingAction());
}

TEST_F(ShortcutManagerTest, resetStoresTheDefaultsAndAnnouncesIt) {
  ShortcutManager manager{store};
  manager.clearBinding(ShortcutAction::toggleRecord);
  manager.setRecordingAction(ShortcutAction::takeScreenshot);
  // Passing true resets: the defaults replace the map and are written, the notice lists them, and
  // the recording action is left as it was.
  manager.loadOrResetDefaults(true);
  EXPECT_EQ(manager.bindings(), ShortcutManager::defaultBindings());
  EXPECT_EQ(storedInFile(), encodeShortcutBindings(ShortcutManager::defaultBindings()));
  EXPECT_EQ(manager.validationNotice(), u"All shortcuts have been reset to defaults (Alt+R, Alt+P, Alt+S, Alt+A, Alt+B, Alt+D)."_s);
  EXPECT_EQ(manager.recordingAction(), ShortcutAction::takeScreenshot);

  L10n::setCurrent(AppLanguage::ko);
  // The notice uses the language that is current when the reset runs.
  manager.loadOrResetDefaults(true);
  EXPECT_EQ(manager.validationNotice(), u"모든 단축키가 기본값(Alt+R, Alt+P, Alt+S, Alt+A, Alt+B, Alt+D)으로 초기화되었습니다."_s);
}

TEST_F(ShortcutManagerTest, escapeEndsTheRecordingAndKeepsTheShortcut) {
  ShortcutManager manager{store};
  manager.setValidationNotice(u"earlier"_s);
  manager.setRecordingAction(ShortcutAction::toggleRecord);
  // The escape press ends recording with or without modifiers held; tryAssign returns true,
  // removes the earlier notice and writes nothing.
  for (const uint64_t modifiers : {uint64_t{0}, command | shift}) {
    EXPECT_TRUE(manager.tryAssign({53, modifiers, u"\x1b"_s}, ShortcutAction::toggleRecord));
    EXPECT_FALSE(manager.recordingAction());
    EXPECT_FALSE(manager.validationNotice());
  }
  EXPECT_EQ(manager.bindings(), ShortcutManager::defaultBindings());
  EXPECT_FALSE(store.contains(storageKey));
}

TEST_F(ShortcutManagerTest, keysThatCouldBeTypingAreRefusedAndRecordingGoesOn) {
  ShortcutManager manager{store};
  int alerts = 0;
  QObject::connect(&manager, &ShortcutManager::alertSoundRequested, [&] { ++alerts; });
  manager.setRecordingAction(ShortcutAction::togglePause);
  // A letter with shift or with no modifier, and Space or Return whose only extra bits are
  // capsLock or function, count as typing. Each refusal sets the notice, requests one alert sound,
  // keeps recording and writes nothing.
  const KeyDownEvent refused[] = {{0, shift, u"a"_s}, {0, 0, u"a"_s}, {49, capsLock, u" "_s}, {36, function, u"\r"_s}};
  for (const KeyDownEvent& press : refused) {
    EXPECT_TRUE(manager.tryAssign(press, ShortcutAction::togglePause));
    EXPECT_EQ(manager.validationNotice(), refusalEn);
    EXPECT_EQ(manager.recordingAction(), ShortcutAction::togglePause);
  }
  EXPECT_EQ(alerts, static_cast<int>(std::size(refused)));
  EXPECT_EQ(manager.bindings(), ShortcutManager::defaultBindings());
  EXPECT_FALSE(store.contains(storageKey));

  L10n::setCurrent(AppLanguage::ko);
  manager.tryAssign({0, shift, u"a"_s}, ShortcutAction::togglePause);
  EXPECT_EQ(manager.validationNotice(), refusalKo);
}

TEST_F(ShortcutManagerTest, acceptedKeysKeepOnlyTheFourModifiers) {
  struct Row {
    KeyDownEvent press;
    KeyCombo stored;
    QString shown;
  };
  const Row rows[] = {
      {{96, function, u""_s}, {96, 0, u""_s}, u"F5"_s},
      {{96, shift | function, u""_s}, {96, shift, u""_s}, u"Shift+F5"_s},
      {{90, 0, u"x"_s}, {90, 0, u"x"_s}, u"X"_s},  // F20
      {{12, command | capsLock, u"q"_s}, {12, command, u"q"_s}, u"Super+Q"_s},
      {{18, ModifierFlag::control | shift, u"1"_s}, {18, ModifierFlag::control | shift, u"1"_s}, u"Ctrl+Shift+1"_s},
  };
  for (const Row& row : rows) {
    // A fresh manager for each row, so each row starts from the defaults and rewrites the file.
    ShortcutManager manager{store};
    manager.setRecordingAction(ShortcutAction::takeScreenshot);
    EXPECT_TRUE(manager.tryAssign(row.press, ShortcutAction::takeScreenshot));
    EXPECT_EQ(manager.bindings(), defaultsWith(ShortcutAction::takeScreenshot, row.stored)) << row.shown.toStdString();
    EXPECT_FALSE(manager.recordingAction());
    EXPECT_EQ(manager.shortcutLabel(ShortcutAction::takeScreenshot), row.shown);
    EXPECT_EQ(manager.validationNotice(), u"Shortcut for 'Take Screenshot' set to [ "_s + row.shown + u" ]!"_s);
    EXPECT_EQ(storedInFile(), encodeShortcutBindings(manager.bindings()));
  }
}

TEST_F(ShortcutManagerTest, theAssignmentNoticeInKorean) {
  L10n::setCurrent(AppLanguage::ko);
  ShortcutManager manager{store};
  // No recording action was set first, and the assignment is still reported.
  manager.tryAssign({122, option, u""_s}, ShortcutAction::toggleDrawingPalette);
  EXPECT_EQ(manager.validationNotice(), u"'✏️ 형광펜·레이저 화면 판서 바 열기/닫기' 단축키가 [ Alt+F1 ] 로 설정되었습니다!"_s);
}

TEST_F(ShortcutManagerTest, aCombinationAnotherActionHoldsIsRefusedAndRecordingGoesOn) {
  // togglePause is stored as command+p (1048576), so the press below collides with it.
  store.setData(storageKey, R"({"togglePause":{"keyCode":35,"modifierRawValue":1048576,"keyCharacter":"p"}})");
  ShortcutManager manager{store};
  const ShortcutBindings before = manager.bindings();
  int alerts = 0;
  QObject::connect(&manager, &ShortcutManager::alertSoundRequested, [&] { ++alerts; });
  manager.setRecordingAction(ShortcutAction::toggleRecord);
  manager.tryAssign({35, command, u"p"_s}, ShortcutAction::toggleRecord);

  // Bindings and storage stay unchanged, recording goes on, and exactly one alert sound is
  // requested.
  EXPECT_EQ(manager.bindings(), before);
  EXPECT_EQ(manager.recordingAction(), ShortcutAction::toggleRecord);
  EXPECT_EQ(manager.validationNotice(),
            u"[ Super+P ] is already the shortcut for 'Pause / Resume'. Press another key, or clear that shortcut first."_s);
  EXPECT_EQ(alerts, 1);
  EXPECT_EQ(store.data(storageKey),
            R"({"togglePause":{"keyCode":35,"modifierRawValue":1048576,"keyCharacter":"p"}})");

  L10n::setCurrent(AppLanguage::ko);
  manager.tryAssign({35, command, u"p"_s}, ShortcutAction::toggleRecord);
  EXPECT_EQ(manager.validationNotice(),
            u"[ Super+P ] 는 이미 '일시정지 / 이어찍기' 단축키입니다. 다른 키를 누르거나 그 단축키를 먼저 비워 주세요."_s);
}

TEST_F(ShortcutManagerTest, theRecordedCharacterPlaysNoPartInAConflict) {
  ShortcutManager manager{store};
  manager.setRecordingAction(ShortcutAction::toggleRecord);
  // The default Alt+P of the pause action was stored with "P"; a recorded key gives "p".
  manager.tryAssign({35, option, u"p"_s}, ShortcutAction::toggleRecord);

  // Conflicts ignore the character, so the press with p collides with the default stored with P,
  // and nothing changes.
  EXPECT_EQ(manager.bindings(), ShortcutManager::defaultBindings());
  EXPECT_EQ(manager.recordingAction(), ShortcutAction::toggleRecord);
  // While an action is being recorded, matchedAction returns nothing even for a bound press.
  EXPECT_EQ(manager.matchedAction({35, option, u"p"_s}), std::nullopt);  // still recording
}

TEST_F(ShortcutManagerTest, anActionMayTakeItsOwnCombinationAgain) {
  ShortcutManager manager{store};
  manager.setRecordingAction(ShortcutAction::togglePause);
  // An action's own binding is no conflict, and the new character p replaces P because equality
  // includes case.
  manager.tryAssign({35, option, u"p"_s}, ShortcutAction::togglePause);
  EXPECT_FALSE(manager.recordingAction());
  EXPECT_EQ(manager.bindings(), defaultsWith(ShortcutAction::togglePause, KeyCombo{35, option, u"p"_s}));
}

TEST_F(ShortcutManagerTest, matchedActionByKeyAndModifiers) {
  ShortcutManager manager{store};
  struct Row {
    KeyDownEvent press;
    std::optional<ShortcutAction> action;
  };
  // Each default matches with any character and with capsLock added. An extra shift, a missing or
  // different modifier, or a plain press of 53 matches nothing.
  const Row rows[] = {
      {{15, option, u"r"_s}, ShortcutAction::toggleRecord},
      {{15, option | capsLock, u"R"_s}, ShortcutAction::toggleRecord},
      {{35, option, u""_s}, ShortcutAction::togglePause},
      {{1, option, u"s"_s}, ShortcutAction::takeScreenshot},
      {{0, option, u"a"_s}, ShortcutAction::toggleAISoundAuto},
      {{11, option, u"b"_s}, ShortcutAction::togglePrivacyShield},
      {{2, option, u"d"_s}, ShortcutAction::toggleDrawingPalette},
      {{15, option | shift, u"r"_s}, std::nullopt},
      {{15, 0, u"r"_s}, std::nullopt},
      {{15, command, u"r"_s}, std::nullopt},
      {{53, 0, u""_s}, std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(manager.matchedAction(row.press), row.action) << row.press.keyCode << " " << row.press.modifierFlags;
  }
  // The same press matches nothing while an action is being recorded and nothing after its binding
  // is cleared.
  manager.setRecordingAction(ShortcutAction::togglePause);
  EXPECT_FALSE(manager.matchedAction({15, option, u"r"_s}));
  manager.setRecordingAction(std::nullopt);
  manager.clearBinding(ShortcutAction::toggleRecord);
  EXPECT_FALSE(manager.matchedAction({15, option, u"r"_s}));
}

TEST_F(ShortcutManagerTest, shortcutLabels) {
  ShortcutManager manager{store};
  EXPECT_EQ(manager.shortcutLabel(ShortcutAction::toggleRecord), u"Alt+R"_s);
  EXPECT_EQ(manager.shortcutLabel(ShortcutAction::toggleDrawingPalette), u"Alt+D"_s);
  manager.clearBinding(ShortcutAction::toggleRecord);
  EXPECT_EQ(manager.shortcutLabel(ShortcutAction::toggleRecord), u"None"_s);
  L10n::setCurrent(AppLanguage::ko);
  // The label for an unset shortcut follows the language, while a set combo shows the same text in
  // both languages.
  EXPECT_EQ(manager.shortcutLabel(ShortcutAction::toggleRecord), u"미지정"_s);
  EXPECT_EQ(manager.shortcutLabel(ShortcutAction::togglePause), u"Alt+P"_s);
}

TEST_F(ShortcutManagerTest, everyWriteNotifiesAlsoOfAnEqualValue) {
  ShortcutManager manager{store};
  int bindings = 0, recording = 0, notice = 0;
  QObject::connect(&manager, &ShortcutManager::bindingsChanged, [&] { ++bindings; });
  QObject::connect(&manager, &ShortcutManager::recordingActionChanged, [&] { ++recording; });
  QObject::connect(&manager, &ShortcutManager::validationNoticeChanged, [&] { ++notice; });

  // Two identical setRecordingAction calls give two signals, and two clears of the same action
  // give two bindingsChanged signals.
  manager.setRecordingAction(std::nullopt);
  manager.setRecordingAction(std::nullopt);
  manager.setValidationNotice(std::nullopt);
  manager.clearBinding(ShortcutAction::toggleRecord);
  manager.clearBinding(ShortcutAction::toggleRecord);
  EXPECT_EQ(recording, 2);
  EXPECT_EQ(notice, 1);
  EXPECT_EQ(bindings, 2);

  // The reset signals both bindings and notice, but not the recording action, which it leaves
  // alone.
  manager.loadOrResetDefaults(true);
  EXPECT_EQ(bindings, 3);
  EXPECT_EQ(notice, 2);
  EXPECT_EQ(recording, 2);
}

TEST_F(ShortcutManagerTest, publishedValuesAreQtProperties) {
  ShortcutManager manager{store};
  manager.setRecordingAction(ShortcutAction::togglePause);
  // The values are registered with Qt's meta-type system, so property() and setProperty() carry
  // the map and optional types through QVariant.
  EXPECT_EQ(manager.property("bindings").value<ShortcutBindings>(), ShortcutManager::defaultBindings());
  EXPECT_EQ(manager.property("recordingAction").value<std::optional<ShortcutAction>>(), ShortcutAction::togglePause);
  EXPECT_TRUE(manager.setProperty("validationNotice", QVariant::fromValue(std::optional<QString>(u"hi"_s))));
  EXPECT_EQ(manager.validationNotice(), u"hi"_s);
}
