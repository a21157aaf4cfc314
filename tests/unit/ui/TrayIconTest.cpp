/*
 * Tests the tray icon's menu and badge without a tray host, by building a TrayIcon over the shell
 * fixture's model and windows and reading or triggering its QMenu actions directly. The hooks
 * count workspace raises and control-bar refits, and the quit callback counts quits, so a test
 * sees which path a menu item took. Titles are checked in English and Korean, with shortcut labels
 * read from the shortcut manager. setupTrayIcon rebuilds the menu after a language change, and
 * binding changes retitle items once the event loop spins. Badge tests drive updateTrayBadge or
 * the session model, then read the symbol name, description, title and tooltip.
 */
#include "ShellFixture.h"

#include "app/menus/TrayIcon.h"
#include "model/session/SessionModel.h"
#include "model/shortcuts/ShortcutManager.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

using namespace Qt::StringLiterals;

namespace {

// The offscreen platform has no tray host: the tests drive the status
// item's menu object directly.
class TrayIconTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    model->preferences().setLanguage(AppLanguage::en);
    StatusMenuPanelHooks hooks;
    hooks.raiseWorkspacePanels = [this] { ++workspaceRaises; };
    hooks.raiseAndRefitControlBar = [this] { ++controlBarRefits; };
    // The tray is built over the fixture's model and windows, and TearDown resets it before the
    // fixture's own teardown, so it is gone before they are.
    tray = std::make_unique<TrayIcon>(*model, *windows, hooks, [this] { ++quits; });
  }
  void TearDown() override {
    tray.reset();
    ShellFixture::TearDown();
  }

  QStringList titles() const {
    QStringList result;
    // Separators are written as "-" so the expected list can show the menu's layout.
    for (QAction* action : tray->menu()->actions()) result << (action->isSeparator() ? u"-"_s : action->text());
    return result;
  }
  // Looks an item up by its exact text. A miss records a failure and returns null, so choose()
  // then does nothing and the test goes on.
  QAction* action(const QString& title) const {
    for (QAction* action : tray->menu()->actions())
      if (action->text() == title) return action;
    ADD_FAILURE() << "no menu item " << title.toStdString();
    return nullptr;
  }
  // An absent toast reads as an empty string.
  QString toast() const { return model->session().statusToastMessage().value_or(QString()); }
  void choose(const QString& title) {
    if (QAction* item = action(title)) item->trigger();
  }

  std::unique_ptr<TrayIcon> tray;
  int workspaceRaises = 0;
  int controlBarRefits = 0;
};

TEST_F(TrayIconTest, TheMenuListsTheActionsWithTheirShortcuts) {
  const ShortcutManager& shortcuts = model->shortcutManager();
  const QStringList expected = {
      u"Bring Control Bar to Front"_s,
      u"-"_s,
      u"Start / Stop Recording ("_s + shortcuts.shortcutLabel(ShortcutAction::toggleRecord) + u")"_s,
      u"Pause / Resume ("_s + shortcuts.shortcutLabel(ShortcutAction::togglePause) + u")"_s,
      u"Take Screenshot ("_s + shortcuts.shortcutLabel(ShortcutAction::takeScreenshot) + u")"_s,
      u"✨ AI Sound Auto-Record ("_s + shortcuts.shortcutLabel(ShortcutAction::toggleAISoundAuto) + u")"_s,
      u"-"_s,
      u"✨ Media Library · 1s Trim · AI Subtitles (.srt)…"_s,
      u"✏️ Toggle Screen Drawing Palette"_s,
      u"📡 Live Broadcast Setup…"_s,
      u"🙈 Toggle Live Privacy Shield"_s,
      u"Toggle 2nd-Tier Volume Mixer"_s,
      u"Open Volume Mixer Window…"_s,
      u"Open Auto-Recording Scheduler…"_s,
      u"Settings · Watermark · Language · Shortcuts…"_s,
      u"Open Save Folder"_s,
      u"Open Permissions Guide"_s,
      AppBrand::fullName,
      u"-"_s,
      u"Quit "_s + AppBrand::fullName,
  };
  EXPECT_EQ(titles(), expected);
  // The label must not be empty, so the comparison above cannot pass with empty parentheses.
  EXPECT_FALSE(shortcuts.shortcutLabel(ShortcutAction::toggleRecord).isEmpty());
}

// The program's application menu: a submenu named after the program.
TEST_F(TrayIconTest, TheProgramsMenuOpensAboutTheLibraryAndTheSettings) {
  // The submenu is looked up again after setupTrayIcon, so the checks read the rebuilt menu.
  const auto programMenu = [this] {
    QAction* submenu = action(AppBrand::fullName);
    return submenu ? submenu->menu() : nullptr;
  };
  QMenu* menu = programMenu();
  ASSERT_NE(menu, nullptr);
  QStringList titles;
  for (QAction* item : menu->actions()) titles << item->text();
  EXPECT_EQ(titles, (QStringList{u"About "_s + AppBrand::fullName, u"Media Library · Trim · AI Subtitles…"_s,
                                 u"Settings & User Guide…"_s}));
  // The third item, settings, carries Ctrl+,.
  EXPECT_EQ(menu->actions()[2]->shortcut(), QKeySequence(u"Ctrl+,"_s));

  // Items are triggered by index, so their order (about, library, settings) is fixed by this test.
  // Each one must leave its secondary window created and visible.
  menu->actions()[0]->trigger();
  SecondaryWindow* about = windows->window(SecondaryWindowKind::about);
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible());
  EXPECT_EQ(about->title(), AppBrand::fullName + u" — About"_s);
  menu->actions()[1]->trigger();
  EXPECT_TRUE(windows->window(SecondaryWindowKind::library) && windows->window(SecondaryWindowKind::library)->isVisible());
  menu->actions()[2]->trigger();
  EXPECT_TRUE(windows->window(SecondaryWindowKind::settings) && windows->window(SecondaryWindowKind::settings)->isVisible());

  model->preferences().setLanguage(AppLanguage::ko);
  // The rebuild is driven directly after the language change.
  tray->setupTrayIcon();
  menu = programMenu();
  ASSERT_NE(menu, nullptr);
  titles.clear();
  for (QAction* item : menu->actions()) titles << item->text();
  EXPECT_EQ(titles, (QStringList{AppBrand::fullName + u" 정보"_s, u"내장 녹화 보관함 · 컷편집 · AI 자막…"_s,
                                 u"설정 및 사용 설명서…"_s}));
}

TEST_F(TrayIconTest, ALanguageChangeRebuildsTheMenuInTheNewLanguage) {
  model->preferences().setLanguage(AppLanguage::ko);
  tray->setupTrayIcon();
  EXPECT_EQ(titles().first(), u"리모컨 앞으로 가져오기"_s);
  EXPECT_EQ(titles().last(), AppBrand::fullName + u" 종료"_s);
}

TEST_F(TrayIconTest, ChangedBindingsRetitleTheShortcutItems) {
  // Index 2 is the record item, after the front item and a separator. Clearing its binding
  // retitles it to "(None)" once the event loop has spun.
  const QString before = titles()[2];
  model->shortcutManager().clearBinding(ShortcutAction::toggleRecord);
  ModelHarness::spin();
  EXPECT_NE(titles()[2], before);
  EXPECT_EQ(titles()[2], u"Start / Stop Recording (None)"_s);
}

TEST_F(TrayIconTest, ItemsCallTheModel) {
  // The terms are accepted so the workspace items act. Their locked behaviour is covered by the
  // next test.
  acceptTerms();
  ASSERT_TRUE(model->startupGate().isWorkspaceUnlocked());

  choose(u"🙈 Toggle Live Privacy Shield"_s);
  EXPECT_TRUE(model->live().isPrivacyShieldActive());

  choose(u"Open Save Folder"_s);
  EXPECT_EQ(harness.workspace.openedFolders.size(), 1u);

  choose(u"Toggle 2nd-Tier Volume Mixer"_s);
  EXPECT_EQ(model->session().activeDrawer(), ControlDrawerMode::audioMixer);
  choose(u"Toggle 2nd-Tier Volume Mixer"_s);
  EXPECT_EQ(model->session().activeDrawer(), ControlDrawerMode::none);
  // Each drawer toggle refits the control bar once, so two toggles count 2.
  EXPECT_EQ(controlBarRefits, 2);

  choose(u"Bring Control Bar to Front"_s);
  EXPECT_EQ(workspaceRaises, 1);

  choose(u"Open Permissions Guide"_s);
  EXPECT_TRUE(model->startupGate().showPermissionGuide());

  choose(u"Quit "_s + AppBrand::fullName);
  EXPECT_EQ(quits, 1);
}

TEST_F(TrayIconTest, WhileLockedTheWorkspaceItemsAskForTheGuide) {
  ASSERT_FALSE(model->startupGate().isWorkspaceUnlocked());
  for (const QString& title : {u"Bring Control Bar to Front"_s, u"Toggle 2nd-Tier Volume Mixer"_s}) {
    // The guide flag is cleared before each item so each item has to set it again on its own.
    model->startupGate().setShowPermissionGuide(false);
    choose(title);
    EXPECT_TRUE(model->startupGate().showPermissionGuide()) << title.toStdString();
  }
  EXPECT_EQ(model->session().activeDrawer(), ControlDrawerMode::none);
  // Neither hook ran, so locked items never reached the workspace.
  EXPECT_EQ(workspaceRaises + controlBarRefits, 0);
}

// On a first launch the terms and the permission guide come before the
// workspace: the notice waits until the workspace, with its toast, is shown.
TEST_F(TrayIconTest, TheMissingTrayIsToldOnceTheWorkspaceIsShown) {
  // The test depends on the offscreen platform reporting no tray.
  ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
  ASSERT_FALSE(model->startupGate().isWorkspaceUnlocked());
  const QString notice =
      u"This desktop has no system tray, so the status icon cannot be shown. Use the control bar and Ctrl+Q."_s;
  ModelHarness::spin();
  // Before the terms are accepted the notice must not appear, even after the event loop spins.
  EXPECT_NE(toast(), notice);

  acceptTerms();
  ASSERT_TRUE(model->startupGate().isWorkspaceUnlocked());
  ModelHarness::spin();
  EXPECT_EQ(toast(), notice);

  // Once only, also when the menu is rebuilt in another language.
  model->session().showToast(u"other"_s, 6.5);
  tray->setupTrayIcon();
  ModelHarness::spin();
  // The other toast survives a rebuild and a spin, which shows the notice is not raised a second
  // time.
  EXPECT_EQ(toast(), u"other"_s);
}

TEST_F(TrayIconTest, TheIconAndTitleFollowTheRecordingState) {
  struct Case {
    RecordingState state;
    bool aiArmed, scheduleArmed;
    QString symbol, description, title;
  };
  // The elapsed title is a space and the formatted time. Every title starts with a space, which
  // the tooltip drops through trimmed().
  const QString elapsed = u" "_s + model->session().formattedElapsed();
  // Paused and recording get their own symbol and description. Every other state uses
  // record.circle and the full name, with the title marking AI arming, schedule arming, or else
  // the short name. The stopping case shows that stopping counts as not recording.
  const Case cases[] = {
      {RecordingState::paused, false, false, u"pause.circle.fill"_s, u"Paused"_s, u" Paused"_s},
      {RecordingState::recording, false, false, u"record.circle.fill"_s, u"Recording"_s, elapsed},
      {RecordingState::idle, true, false, u"record.circle"_s, AppBrand::fullName, u" ✨AI"_s},
      {RecordingState::stopping, false, true, u"record.circle"_s, AppBrand::fullName, u" Sched"_s},
      {RecordingState::idle, false, false, u"record.circle"_s, AppBrand::fullName, u" "_s + AppBrand::shortName},
  };
  for (const Case& c : cases) {
    model->automation().setIsAISoundAutoArmed(c.aiArmed);
    model->automation().setIsScheduleArmed(c.scheduleArmed);
    tray->updateTrayBadge(c.state);
    EXPECT_EQ(tray->symbolName(), c.symbol);
    EXPECT_EQ(tray->accessibilityDescription(), c.description);
    EXPECT_EQ(tray->title(), c.title);
    EXPECT_EQ(tray->trayIcon()->toolTip(), c.title.trimmed());
    EXPECT_FALSE(tray->trayIcon()->icon().isNull());
  }
}

TEST_F(TrayIconTest, TheElapsedTimeReplacesTheTitleOnlyWhileRecordingOrPaused) {
  model->session().setRecordingState(RecordingState::recording);
  // 65 seconds formats as "01:05". After the switch to idle, a later elapsed change does not bring
  // the time back, and the title returns to the short name.
  model->session().setElapsedSeconds(65);
  ModelHarness::spin();
  EXPECT_EQ(tray->title(), u" 01:05"_s);
  EXPECT_EQ(tray->symbolName(), u"record.circle.fill"_s);

  model->session().setRecordingState(RecordingState::idle);
  ModelHarness::spin();
  model->session().setElapsedSeconds(66);
  ModelHarness::spin();
  EXPECT_EQ(tray->title(), u" "_s + AppBrand::shortName);
}

}  // namespace
