/*
 * Drives the settings window through the shell's window owner as a user would, with clicks on tab
 * buttons, pickers opened through their pop-up lists, keys typed into focused fields and a
 * scroller moved to bring controls into view. The fixture routes the model's open-settings and
 * language-change requests to the window owner, chooses English and makes a fresh save folder.
 * Each test opens the window with or without a tab request, then checks the window and what a
 * fresh read of the settings file finds. A subclass starts with screen capture unavailable so the
 * permission badge's two states can be seen.
 */
#include "ShellFixture.h"
#include "ViewFixture.h"

#include "core/SettingsStore.h"
#include "model/OutputFileNaming.h"
#include "model/services/PermissionManager.h"
#include "model/session/SessionModel.h"
#include "model/shortcuts/ShortcutManager.h"
#include "ui/Symbols.h"

#include <QDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// File names of the four tab views in tab-button order; shownTab maps the loaded source back to
// its index here, so this order must match tabButton0 to tabButton3.
const QStringList tabFiles = {u"QuickStartGuideTab.qml"_s, u"SaveNamingTab.qml"_s, u"ShortcutsTab.qml"_s,
                              u"RecordingAITab.qml"_s};

// Today's date in the yyyy-MM-dd form that the previews and the date subfolder use, read afresh on
// each call.
QString today() { return QDate::currentDate().toString(u"yyyy-MM-dd"_s); }

// The settings window opened through the shell's window owner, whose
// requests from the model it serves as the program's shell does.
class SettingsWindowTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // Wires the model's requests to the window owner as the program's shell does; without these,
    // model->openSettingsWindow and language changes would never reach the window.
    model->onRequestOpenSettingsWindow = [this] { windows->openSettingsWindow(); };
    model->onLanguageChanged = [this] { windows->retitleAfterLanguageChange(); };
    model->preferences().setLanguage(AppLanguage::en);
    // The folder under the temporary root is made before it is chosen, so previews start with
    // Movies/ and folder opening has a real path.
    saveFolder = root() + u"/Movies"_s;
    QDir().mkpath(saveFolder);
    model->preferences().setSaveDirectoryPath(saveFolder);
  }

  SecondaryWindow* open() {
    windows->openSettingsWindow();
    return exposed();
  }
  // Goes through the model with a tab index, unlike open(), which asks the window owner directly
  // and carries no tab.
  SecondaryWindow* request(int tab) {
    model->openSettingsWindow(tab);
    return exposed();
  }
  // Waiting for exposure gives the QML content a real size before any click is mapped to scene
  // coordinates.
  SecondaryWindow* exposed() {
    SecondaryWindow* window = windows->window(SecondaryWindowKind::settings);
    EXPECT_NE(window, nullptr);
    if (window) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    settle();
    return window;
  }
  // Spins the event loop through the harness, with 20 passed to ModelHarness::spin as it stands.
  static void settle() { ModelHarness::spin(20); }

  SecondaryWindow* window() const { return windows->window(SecondaryWindowKind::settings); }
  // The tab whose content is shown, by its index; -1 for none.
  int shownTab() const {
    QQuickItem* content = item(window(), "tabContent");
    // A source that is set but whose item is not yet made counts as no tab shown.
    if (!content || !content->property("item").value<QQuickItem*>()) return -1;
    // indexOf yields -1 for a source that is not among tabFiles, which keeps the -1 meaning.
    return static_cast<int>(tabFiles.indexOf(content->property("source").toUrl().fileName()));
  }
  QString textOf(const char* itemName, const char* textName = "label") const {
    QQuickItem* found = findItem(item(window(), itemName), QString::fromLatin1(textName));
    // A marker text rather than an empty string makes a missing label show plainly in a failed
    // comparison.
    return found ? found->property("text").toString() : u"<missing>"_s;
  }
  QStringList tabTitles() const {
    QStringList titles;
    // Four buttons, one per entry of tabFiles.
    for (int i = 0; i < 4; ++i) titles << textOf(("tabButton" + std::to_string(i)).c_str());
    return titles;
  }
  void clickTab(int tab) { clickItem(("tabButton" + std::to_string(tab)).c_str()); }
  // Scrolls the tab, as the user would, until the item is in view.
  void reveal(QQuickItem* target) {
    QQuickItem* scroller = item(window(), "tabScroller");
    QQuickItem* content = scroller ? scroller->property("contentItem").value<QQuickItem*>() : nullptr;
    // Items outside the scroller's content, or a window without a scroller, are left where they
    // are.
    if (!content || !content->isAncestorOf(target)) return;
    const double top = target->mapToItem(content, QPointF(0, 0)).y();
    const double shownFrom = scroller->property("contentY").toDouble();
    // The item already lies wholly between contentY and contentY plus the scroller's height, so
    // nothing scrolls.
    if (top >= shownFrom && top + target->height() <= shownFrom + scroller->height()) return;
    // Scrolls so the item sits 20 above the visible top, clamped to the scrollable range; top 900,
    // content height 1200 and view height 500 give end 700 and contentY 700.
    const double end = std::max(0.0, scroller->property("contentHeight").toDouble() - scroller->height());
    scroller->setProperty("contentY", std::clamp(top - 20, 0.0, end));
    settle();
  }
  void clickItem(const char* objectName) {
    QQuickItem* target = item(window(), objectName);
    ASSERT_NE(target, nullptr) << objectName;
    reveal(target);
    click(window(), objectName);
    settle();
  }
  // Opens the picker and clicks its entry at `index`, as a user would.
  void pick(const char* pickerName, int index) {
    QQuickItem* picker = item(window(), pickerName);
    ASSERT_NE(picker, nullptr) << pickerName;
    // Clicking through clickItem scrolls the picker into view first.
    clickItem(pickerName);
    QObject* popup = picker->property("popup").value<QObject*>();
    ASSERT_NE(popup, nullptr);
    // The pop-up opens asynchronously, and its list entries exist only once it is open.
    ASSERT_TRUE(ModelHarness::spinUntil([&] { return popup->property("opened").toBool(); })) << pickerName;
    QQuickItem* list = popup->property("contentItem").value<QQuickItem*>();
    QQuickItem* entry = nullptr;
    // itemAtIndex is called through the meta-object and leaves entry null for an index the list
    // has not made.
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, index));
    ASSERT_NE(entry, nullptr) << pickerName << " " << index;
    const QPointF centre = entry->mapToScene({entry->width() / 2, entry->height() / 2});
    QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    settle();
    // Waiting for the pop-up to hide means a following pick never finds it still open.
    ASSERT_TRUE(ModelHarness::spinUntil([&] { return !popup->property("visible").toBool(); })) << pickerName;
  }
  // Types the text into the focused field, one key at a time.
  void type(const QString& text) {
    for (const QChar character : text)
      QTest::sendKeyEvent(QTest::Click, window(), Qt::Key_unknown, QString(character), Qt::NoModifier);
    settle();
  }
  // A fresh store over the settings file reads what reached the disk, as a later launch would;
  // nullopt when the key is absent.
  std::optional<QString> stored(const QString& key) const { return SettingsStore(settingsFile()).string(key); }

  QString saveFolder;
};

TEST_F(SettingsWindowTest, TheWindowIsMadeOnceAndOpensOnTheGuideWithoutARequest) {
  SecondaryWindow* settings = open();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->title(), u"Solvane — Settings · Watermark · Shortcuts · Guide"_s);
  EXPECT_EQ(settings->size(), QSize(740, 600));
  // With no request made, tab 0 (the guide) is shown and marked selected.
  EXPECT_EQ(shownTab(), 0);
  EXPECT_TRUE(item(settings, "tabButton0")->property("selected").toBool());
  EXPECT_FALSE(item(settings, "tabButton1")->property("selected").toBool());

  settings->close();
  EXPECT_FALSE(settings->isVisible());
  // Closing only hides, so the request reuses the same window and shows the requested tab.
  EXPECT_EQ(request(2), settings);
  EXPECT_EQ(shownTab(), 2);
}

TEST_F(SettingsWindowTest, RequestsChooseTheTabOnlyWhenTheyAreNewAndAreTabs) {
  SecondaryWindow* settings = request(1);
  EXPECT_EQ(shownTab(), 1);
  // An open window follows a new request without being made again.
  EXPECT_EQ(request(3), settings);
  EXPECT_EQ(shownTab(), 3);
  clickTab(2);
  EXPECT_EQ(shownTab(), 2);
  // The same request again is no change: the user's choice stays.
  request(3);
  EXPECT_EQ(shownTab(), 2);
  // 4 is past the last tab and -1 before the first, so neither moves the shown tab.
  for (int notATab : {4, -1}) {
    request(notATab);
    EXPECT_EQ(shownTab(), 2) << notATab;
  }
  // 1 differs from the last request, -1, so it counts as new and switches.
  request(1);
  EXPECT_EQ(shownTab(), 1);

  // Coming on screen applies the request as it stands, if it is a tab.
  settings->close();
  // While the window is closed the standing request becomes 4, which is not a tab, so reopening
  // keeps tab 1.
  request(4);
  EXPECT_EQ(shownTab(), 1);
  settings->close();
  // 0 is both new and a tab, so reopening shows it.
  request(0);
  EXPECT_EQ(shownTab(), 0);
}

TEST_F(SettingsWindowTest, ATabClickOrClosingTheWindowEndsAShortcutCapture) {
  open();
  ShortcutManager& shortcuts = model->shortcutManager();
  // Capture is started on the manager directly; only the window's tab clicks and its closing are
  // meant to end it.
  shortcuts.setRecordingAction(ShortcutAction::togglePause);
  clickTab(0);  // the tab already shown
  // Even a click on the tab already shown ends the capture.
  EXPECT_EQ(shortcuts.recordingAction(), std::nullopt);
  EXPECT_EQ(shownTab(), 0);
  shortcuts.setRecordingAction(ShortcutAction::toggleRecord);
  clickTab(2);
  EXPECT_EQ(shortcuts.recordingAction(), std::nullopt);
  EXPECT_EQ(shownTab(), 2);
  shortcuts.setRecordingAction(ShortcutAction::takeScreenshot);
  // Closing the window alone is enough to end a capture.
  window()->close();
  EXPECT_EQ(shortcuts.recordingAction(), std::nullopt);
}

TEST_F(SettingsWindowTest, TheHeaderFollowsTheLanguageAtOnce) {
  open();
  const QStringList english{u"User Guide"_s, u"Save & Naming"_s, u"Shortcuts"_s, u"AI Auto & Quality"_s};
  const QStringList korean{u"사용 설명서"_s, u"저장 폴더 · 파일명"_s, u"단축키 변경"_s, u"AI 자동녹화 · 화질"_s};
  EXPECT_EQ(tabTitles(), english);
  // The check made when the window came on screen found the screen recordable.
  EXPECT_TRUE(ModelHarness::spinUntil([&] { return textOf("permissionBadge") == u"Permissions OK"_s; }));
  // The segment sets the language through the model, whose onLanguageChanged hook retitles the
  // window, as the title check below expects.
  click(window(), "languageSegment_ko");
  settle();
  EXPECT_EQ(model->preferences().appLanguage(), AppLanguage::ko);
  EXPECT_EQ(tabTitles(), korean);
  EXPECT_EQ(textOf("permissionBadge"), u"권한 정상"_s);
  EXPECT_EQ(window()->title(), u"Solvane — 환경설정 · 워터마크 · 단축키 · 설명서"_s);
}

TEST_F(SettingsWindowTest, TheHeaderShowsAllOfItsItemsWholeInEitherLanguage) {
  open();
  for (AppLanguage language : {AppLanguage::en, AppLanguage::ko}) {
    model->preferences().setLanguage(language);
    settle();
    QRectF previous;
    // Items are visited left to right in this order, each compared with the one before.
    for (const char* name : {"tabButton0", "tabButton1", "tabButton2", "tabButton3", "permissionBadge"}) {
      QQuickItem* found = item(window(), name);
      const QRectF inWindow = found->mapRectToScene({0, 0, found->width(), found->height()});
      // Each item must start at least 4 right of the previous one's right edge, so none overlaps;
      // the first is compared with an empty rect, whose right edge is 0.
      EXPECT_GE(inWindow.left(), previous.right() + 4) << name;
      // Each item must end at least 14 inside the window's right edge, so none is cut off.
      EXPECT_LE(inWindow.right(), window()->width() - 14) << name;
      previous = inWindow;
    }
  }
}

// Control → settings key → stored value, each through a click or keys of the user.
TEST_F(SettingsWindowTest, EachControlOfTheSaveTabWritesItsSettingsKey) {
  // Tab 1 is the save and naming tab.
  request(1);
  const QString chosenFolder = root() + u"/Lectures/Term 1"_s;
  // The fake file chooser hands back this folder when the choose button is clicked.
  harness.fileChooser.folder = chosenFolder;
  // A sequence number above 1 lets the reset button's write of 1 be seen in the file.
  model->preferences().setNextSequenceNumber(7);
  model->preferences().setFileNamingPattern(FileNamingPattern::prefixDateSeq);
  settle();

  struct Case {
    const char* control;
    std::function<void()> use;
    QString key;
    QString value;
  };
  // Cases run in order and share state: the toggle is clicked twice to write true, then false, and
  // pickers are used by entry index.
  const Case cases[] = {
      {"dateSubfolderToggle", [&] { clickItem("dateSubfolderToggle"); }, u"Brivora.useDateSubfolder"_s, u"true"_s},
      {"dateSubfolderToggle", [&] { clickItem("dateSubfolderToggle"); }, u"Brivora.useDateSubfolder"_s, u"false"_s},
      {"videoFormatPicker", [&] { pick("videoFormatPicker", 3); }, u"Brivora.videoFileFormat"_s, u"m4a"_s},
      {"videoFormatPicker", [&] { pick("videoFormatPicker", 1); }, u"Brivora.videoFileFormat"_s, u"mov"_s},
      {"imageFormatPicker", [&] { pick("imageFormatPicker", 1); }, u"Brivora.imageFileFormat"_s, u"jpg"_s},
      {"patternPicker", [&] { pick("patternPicker", 2); }, u"Brivora.fileNamingPattern"_s, u"dateSlotPrefix"_s},
      {"patternPicker", [&] { pick("patternPicker", 3); }, u"Brivora.fileNamingPattern"_s, u"prefixSeqOnly"_s},
      {"resetSequenceButton", [&] { clickItem("resetSequenceButton"); }, u"Brivora.nextSequenceNumber"_s, u"1"_s},
      {"chooseFolderButton", [&] { clickItem("chooseFolderButton"); }, u"Brivora.saveDirPath.v1"_s, chosenFolder},
  };
  for (const Case& c : cases) {
    c.use();
    EXPECT_EQ(stored(c.key), c.value) << c.control;
  }
  // The toast names only the last part of the chosen folder's path.
  EXPECT_EQ(model->session().statusToastMessage(), u"Save folder changed: Term 1"_s);
  EXPECT_EQ(textOf("folderCard", "folderPath"), chosenFolder);

  // The prefix is stored on every keystroke, as typed.
  clickItem("prefixField");
  // Select-all then Delete empties the field, and an empty prefix is still written as an empty
  // string.
  QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(window(), Qt::Key_Delete);
  EXPECT_EQ(stored(u"Brivora.fileNamePrefix"_s), QString());
  // Each step types the last character of the expected text, and the slash is stored as typed.
  for (const QString& typed : {u"M"_s, u"Ma"_s, u"Ma/"_s}) {
    type(typed.right(1));
    EXPECT_EQ(stored(u"Brivora.fileNamePrefix"_s), typed);
  }
}

TEST_F(SettingsWindowTest, TheSequenceResetTellsAlsoWhenTheNumberIsOneAlready) {
  request(1);
  pick("patternPicker", 1);
  // The number is already 1, the case where the reset changes no value.
  ASSERT_EQ(model->preferences().nextSequenceNumber(), 1);
  // The toast is cleared first, so only the reset can set it.
  model->session().setStatusToastMessage(std::nullopt);
  clickItem("resetSequenceButton");
  EXPECT_EQ(model->session().statusToastMessage(), OutputFileNaming::sequenceResetNotice());
  EXPECT_EQ(stored(u"Brivora.nextSequenceNumber"_s), u"1"_s);
}

TEST_F(SettingsWindowTest, ThePreviewsFollowThePrefixAndThePattern) {
  request(1);
  model->preferences().setVideoFileFormat(VideoFileFormat::mp4);
  model->preferences().setNextSequenceNumber(7);
  pick("patternPicker", 3);
  clickItem("prefixField");
  // Select-all lets the typed text replace the old prefix.
  QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
  type(u"  수학/2반:A.mp4 "_s);
  EXPECT_EQ(model->preferences().fileNamePrefix(), u"  수학/2반:A.mp4 "_s);
  // The preview cleans the prefix: slash and colon become hyphens, the spaces at both ends and the
  // trailing .mp4 are dropped, and the sequence is padded to three digits, so 7 reads _007.
  EXPECT_EQ(textOf("previewBox", "videoPreview"), u"Movies/수학-2반-A_007.mp4"_s);
  EXPECT_TRUE(shown(window(), "sequenceRow"));
  EXPECT_EQ(textOf("sequenceRow", "sequenceText"),
            u"Next sequence number: #7 (auto-increments to avoid overwriting)"_s);

  model->preferences().setNextSequenceNumber(1234);
  settle();
  // A sequence wider than the padding is kept whole, so 1234 reads _1234.
  EXPECT_EQ(textOf("previewBox", "videoPreview"), u"Movies/수학-2반-A_1234.mp4"_s);

  pick("patternPicker", 1);
  model->preferences().setNextSequenceNumber(3);
  settle();
  // Pattern 1 puts the date before a two-digit sequence, so 3 reads _03.
  EXPECT_EQ(textOf("previewBox", "videoPreview"), u"Movies/수학-2반-A_"_s + today() + u"_03.mp4"_s);

  pick("videoFormatPicker", 3);
  clickItem("dateSubfolderToggle");
  // Entry 3 of the video formats is m4a, and the date subfolder puts today's folder before the
  // name.
  EXPECT_EQ(textOf("previewBox", "videoPreview"),
            u"Movies/"_s + today() + u"/수학-2반-A_"_s + today() + u"_03.m4a"_s);
  // The screenshot preview uses png, and its expected name carries a fixed time of 10-30-00.
  EXPECT_EQ(textOf("previewBox", "screenshotPreview"),
            u"Movies/"_s + today() + u"/수학-2반-A_캡처_"_s + today() + u"_10-30-00.png"_s);

  // A prefix that is only an ending names files by the default prefix.
  clickItem("prefixField");
  QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
  // After cleaning, .mp4 leaves nothing, and the expected name falls back to 수업녹화.
  type(u".mp4"_s);
  EXPECT_EQ(textOf("previewBox", "screenshotPreview"),
            u"Movies/"_s + today() + u"/수업녹화_캡처_"_s + today() + u"_10-30-00.png"_s);

  // Names of date and time have no sequence.
  pick("patternPicker", 0);
  // Pattern 0 names files by date and time, so the sequence row is hidden and only the start of
  // the name is compared.
  EXPECT_FALSE(shown(window(), "sequenceRow"));
  EXPECT_TRUE(textOf("previewBox", "videoPreview").startsWith(u"Movies/"_s + today() + u"/수업녹화_"_s + today() + u"_"_s));
  pick("patternPicker", 2);
  EXPECT_TRUE(shown(window(), "sequenceRow"));
  // Pattern 2 puts the date first, then a slot and the prefix, and shows the sequence row again.
  EXPECT_EQ(textOf("previewBox", "videoPreview"), u"Movies/"_s + today() + u"/"_s + today() + u"_1교시_수업녹화.m4a"_s);
}

TEST_F(SettingsWindowTest, StoredValuesThatNoEntryNamesAreKeptUntilTheUserPicks) {
  // Values that no picker entry names are written straight into the shared store before the window
  // is made.
  SettingsStore& settings = SettingsStore::shared();
  settings.setString(u"Brivora.videoFileFormat"_s, u"webm"_s);
  settings.setString(u"Brivora.imageFileFormat"_s, u"gif"_s);
  settings.setString(u"Brivora.fileNamingPattern"_s, u"weekly"_s);
  request(1);
  // Drawing the tab, redrawing it in the other language and using its other
  // controls never writes the pickers' settings.
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  clickItem("dateSubfolderToggle");
  // Switching to tab 0 and back draws the save tab again, which must not write the pickers either.
  request(0);
  request(1);
  EXPECT_EQ(stored(u"Brivora.videoFileFormat"_s), u"webm"_s);
  EXPECT_EQ(stored(u"Brivora.imageFileFormat"_s), u"gif"_s);
  EXPECT_EQ(stored(u"Brivora.fileNamingPattern"_s), u"weekly"_s);

  pick("videoFormatPicker", 0);
  // Picking entry 0 writes only that picker's key; the other unknown value stays.
  EXPECT_EQ(stored(u"Brivora.videoFileFormat"_s), u"mp4"_s);
  EXPECT_EQ(stored(u"Brivora.imageFileFormat"_s), u"gif"_s);
}

TEST_F(SettingsWindowTest, TheLanguageCardSwitchesTheLanguageAndTheDefaultPrefix) {
  request(1);
  // Switching to Korean first gives the Korean default prefix, which the assert confirms.
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  ASSERT_EQ(model->preferences().fileNamePrefix(), u"수업녹화"_s);
  EXPECT_EQ(textOf("folderCard", "title"), u"1. 저장 폴더 선택"_s);
  EXPECT_EQ(textOf("openFolderButton"), u"폴더 열기"_s);
  QQuickItem* english = findItem(item(window(), "languageCard"), u"languageSegment_en"_s);
  ASSERT_NE(english, nullptr);
  // The click is aimed at the segment found inside languageCard, since item() would return the
  // first languageSegment_en anywhere in the tree.
  QTest::mouseClick(window(), Qt::LeftButton, {}, english->mapToScene({english->width() / 2, english->height() / 2}).toPoint());
  settle();
  EXPECT_EQ(model->preferences().appLanguage(), AppLanguage::en);
  // The new language replaces the default prefix in the field and in the file.
  EXPECT_EQ(item(window(), "prefixField")->property("text").toString(), u"Recording"_s);
  EXPECT_EQ(stored(u"Brivora.fileNamePrefix"_s), u"Recording"_s);
  EXPECT_EQ(textOf("folderCard", "title"), u"1. Save Destination Folder"_s);
  EXPECT_EQ(textOf("openFolderButton"), u"Open in File Manager"_s);
  EXPECT_EQ(textOf("formatsCard", "title"), u"2. Output File Formats"_s);
  EXPECT_EQ(item(window(), "videoFormatPicker")->property("displayText").toString(),
            u".mp4 (Standard — Universal Compatibility)"_s);
}

TEST_F(SettingsWindowTest, OpenInTheFileManagerMakesTodaysFolderFirst) {
  request(1);
  clickItem("dateSubfolderToggle");
  const QString todays = saveFolder + u"/"_s + today();
  // Today's subfolder must be absent first, so its presence afterwards shows that the button made
  // it.
  ASSERT_FALSE(QDir(todays).exists());
  clickItem("openFolderButton");
  EXPECT_TRUE(QDir(todays).exists());
  // The fake workspace records each folder it was asked to open; there must be exactly one.
  ASSERT_EQ(harness.workspace.openedFolders.size(), 1u);
  EXPECT_EQ(harness.workspace.openedFolders.back(), todays);
}

TEST_F(SettingsWindowTest, TheGuideNamesTheProgramAndOpensThePermissionCheckAndTheSaveFolder) {
  open();
  EXPECT_EQ(textOf("tabContent", "heading"), u"Solvane Quick Start Guide"_s);
  EXPECT_EQ(textOf("guideCard0", "title"), u"1. Select Capture Target (Full Screen · Window · Custom Area)"_s);
  EXPECT_EQ(textOf("guideCard2", "body").count(u'\n'), 1);
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  EXPECT_EQ(textOf("tabContent", "heading"), u"Solvane 1분 완성 가이드"_s);
  EXPECT_EQ(textOf("guideCard1", "title"), u"2. 2단 음량 믹서 & 마이크 메뉴 (작업 화면 이탈 없음!)"_s);
  EXPECT_EQ(textOf("guideCard0", "body").count(u'\n'), 2);
  EXPECT_EQ(textOf("saveFolderButton"), u"녹화 저장 폴더 열기"_s);

  model->preferences().setUseDateSubfolder(true);
  clickItem("saveFolderButton");
  EXPECT_TRUE(QDir(saveFolder + u"/"_s + today()).exists());
  ASSERT_EQ(harness.workspace.openedFolders.size(), 1u);
  EXPECT_EQ(harness.workspace.openedFolders.back(), saveFolder + u"/"_s + today());

  // Waits for the startup permission check to pass, so the button is seen to raise the guide even
  // when all is ready.
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return model->startupGate().areAllPermissionsReady(); }));
  clickItem("permissionCheckButton");
  EXPECT_TRUE(model->startupGate().showPermissionGuide());
  // The guide window appears asynchronously, while the settings window stays visible beside it.
  ASSERT_TRUE(ModelHarness::spinUntil([&] {
    SecondaryWindow* guide = windows->window(SecondaryWindowKind::permissionGuide);
    return guide && guide->isVisible();
  }));
  EXPECT_TRUE(window()->isVisible());
}

// The screen cannot be recorded until the test lets it.
class LockedSettingsWindowTest : public SettingsWindowTest {
 protected:
  void SetUp() override {
    // The display server is unreachable and capture is off, set before the base SetUp builds the
    // model so that the first check fails.
    harness.permissions.display->access = {DisplayServerAccess::State::unreachable, u":7"_s};
    harness.permissions.capture->contentAvailable = false;
    harness.permissions.capture->imageAvailable = false;
    SettingsWindowTest::SetUp();
  }
  // Colour of the badge's label, or an invalid colour when the label is missing.
  QColor badgeColour() const {
    QQuickItem* label = findItem(item(window(), "permissionBadge"), u"label"_s);
    return label ? label->property("color").value<QColor>() : QColor();
  }
};

TEST_F(LockedSettingsWindowTest, TheBadgeShowsTheCheckMadeWhenTheWindowComesOnScreen) {
  open();
  // The check made when the window came on screen found no access, so the badge warns.
  EXPECT_EQ(textOf("permissionBadge"), u"Check Perms"_s);
  EXPECT_EQ(textOf("permissionBadge", "symbol"), Symbols().glyph(u"exclamationmark.triangle.fill"_s));
  EXPECT_THAT(badgeColour(), IsColour(rgba(1.0, 0.62, 0.04)));

  // Access is granted, then the window is closed and opened again, since the badge follows the
  // check made on coming on screen.
  harness.permissions.display->access = {DisplayServerAccess::State::reachable, u":7"_s};
  harness.permissions.capture->contentAvailable = true;
  harness.permissions.capture->imageAvailable = true;
  window()->close();
  open();
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return textOf("permissionBadge") == u"Permissions OK"_s; }));
  EXPECT_EQ(textOf("permissionBadge", "symbol"), Symbols().glyph(u"checkmark.shield.fill"_s));
  EXPECT_THAT(badgeColour(), IsColour(rgba(0.28, 0.94, 0.48)));

  // A click on the badge raises the permission guide flag while the settings window stays open.
  clickItem("permissionBadge");
  EXPECT_TRUE(model->startupGate().showPermissionGuide());
  EXPECT_TRUE(window()->isVisible());
}

}  // namespace
