/*
 * Drives the recording section loaded from RecordingSection.qml against the model: the record,
 * pause and stop controls for each recording state, the tiles, the folder pull-down menu and the
 * shortcut tooltips. Before the model is built the fixture stores the accepted-terms flag and
 * picks English. It then waits for the startup gate to unlock the workspace, and only then loads
 * the section. Effects are checked through the session's recording state, the harness's records
 * for screen capture, quit, workspace and file chooser, and the settings-window callback.
 */
#include "ViewFixture.h"

#include "core/SettingsStore.h"
#include "model/session/SessionModel.h"
#include "model/shortcuts/ShortcutManager.h"
#include "ui/controlbar/PullDownMenu.h"

#include <QAction>
#include <QDir>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

class RecordingSectionTest : public ViewFixture {
 protected:
  // These run before the model exists, so the model is built reading the stored flag and English.
  void beforeModel() override {
    SettingsStore::shared().setBool(u"Brivora.eulaAccepted.v2"_s, true);
    L10n::setCurrent(AppLanguage::en);
  }
  void SetUp() override {
    ViewFixture::SetUp();
    // Loading waits for the unlocked workspace, and a gate that never opens fails the setup.
    ASSERT_TRUE(ModelHarness::spinUntil([this] { return model->startupGate().isWorkspaceUnlocked(); }));
    ASSERT_NO_FATAL_FAILURE(load(u"RecordingSection.qml"_s));
  }

  // Returns the last child of the button's background item, the drawn fill whose colour the state
  // test checks.
  QQuickItem* capsule(const char* button) const {
    return item(button)->property("background").value<QQuickItem*>()->childItems().last();
  }
  // Opens the menu through its button, then finds the PullDownMenu by object name and returns its
  // open QMenu. It returns null when no such menu is found.
  QMenu* openFolderMenu() {
    click("folderMenuButton");
    auto* menu = rootItem()->findChild<PullDownMenu*>(u"folderMenu"_s);
    return menu ? menu->openMenu() : nullptr;
  }
  // Triggers the first action whose text matches exactly and hides the menu. A missing title is a
  // non-fatal failure, so the test goes on.
  void choose(QMenu* menu, const QString& title) {
    for (QAction* action : menu->actions()) {
      if (action->text() != title) continue;
      action->trigger();
      menu->hide();
      return;
    }
    ADD_FAILURE() << "no menu item " << title.toStdString();
  }
  // Polls the session until it reaches the given state, and returns whether it got there.
  bool spinUntilState(RecordingState state) {
    return ModelHarness::spinUntil([&] { return model->session().recordingState() == state; });
  }
};

TEST_F(RecordingSectionTest, ThePrimaryControlsFollowTheRecordingState) {
  struct Case {
    RecordingState state;
    bool record;
    bool recordEnabled;
    QString recordText;
    QString pauseSymbol, pauseText;
    QColor pauseFill;
  };
  // Starting and stopping keep the record button but disable it, and only starting reads
  // "Starting…". Recording and paused swap in pause and stop. Paused shows play.fill and "Resume"
  // over an orange fill.
  const Case cases[] = {
      {RecordingState::idle, true, true, u"Record"_s, {}, {}, {}},
      {RecordingState::starting, true, false, u"Starting…"_s, {}, {}, {}},
      {RecordingState::recording, false, false, {}, u"pause.fill"_s, u"Pause"_s, white(0.16)},
      {RecordingState::paused, false, false, {}, u"play.fill"_s, u"Resume"_s, rgba(1.0, 0.62, 0.04, 0.85)},
      {RecordingState::stopping, true, false, u"Record"_s, {}, {}, {}},
  };
  for (const Case& c : cases) {
    model->session().setRecordingState(c.state);
    settle();
    const int state = static_cast<int>(c.state);
    EXPECT_EQ(shown("recordButton"), c.record) << state;
    EXPECT_EQ(shown("pauseButton"), !c.record) << state;
    EXPECT_EQ(shown("stopButton"), !c.record) << state;
    if (c.record) {
      EXPECT_EQ(item("recordButton")->isEnabled(), c.recordEnabled) << state;
      EXPECT_EQ(text("recordButton", "label"), c.recordText) << state;
    } else {
      EXPECT_EQ(item("symbol", item("pauseButton"))->property("name").toString(), c.pauseSymbol) << state;
      EXPECT_EQ(text("pauseButton", "label"), c.pauseText) << state;
      EXPECT_THAT(colour(capsule("pauseButton")), IsColour(c.pauseFill)) << state;
      EXPECT_EQ(text("stopButton", "label"), u"Stop"_s);
    }
    // The tiles stay enabled in every recording state.
    for (const char* tile : {"screenshotTile", "folderMenuButton", "settingsTile", "quitTile"})
      EXPECT_TRUE(item(tile)->isEnabled()) << tile;
  }
}

// One button both pauses and resumes. Stop must move the state off recording at once, then reach
// idle.
TEST_F(RecordingSectionTest, RecordPauseResumeAndStopDriveTheSession) {
  click("recordButton");
  ASSERT_TRUE(spinUntilState(RecordingState::recording));
  settle();
  click("pauseButton");
  EXPECT_TRUE(spinUntilState(RecordingState::paused));
  settle();
  click("pauseButton");
  EXPECT_TRUE(spinUntilState(RecordingState::recording));
  settle();
  click("stopButton");
  EXPECT_NE(model->session().recordingState(), RecordingState::recording);
  EXPECT_TRUE(spinUntilState(RecordingState::idle));
}

TEST_F(RecordingSectionTest, TheTilesCallTheirModelOperations) {
  int settingsRequests = 0;
  model->onRequestOpenSettingsWindow = [&] { ++settingsRequests; };
  // The index is set to 3 first, so the settings tile's reset to 0 can be seen.
  model->preferences().setRequestedSettingsTabIndex(3);
  click("settingsTile");
  EXPECT_EQ(settingsRequests, 1);
  EXPECT_EQ(model->preferences().requestedSettingsTabIndex(), 0);

  click("screenshotTile");
  // The screenshot tile is seen to act once the harness records at least one image filter.
  EXPECT_TRUE(ModelHarness::spinUntil([this] { return !harness.screenCapture.imageFilters.empty(); }));

  click("quitTile");
  EXPECT_TRUE(ModelHarness::spinUntil([this] { return harness.quit.terminations == 1; }));
}

TEST_F(RecordingSectionTest, TheFolderMenuOffersTheFolderTheFormatsAndTheRules) {
  model->preferences().setSaveDirectoryPath(root() + u"/Lectures"_s);
  model->preferences().setVideoFileFormat(VideoFileFormat::mov);
  settle();
  // The badge and the tooltip both follow the chosen video format.
  EXPECT_EQ(text("folderMenuButton", "badge"), u".mov"_s);
  EXPECT_EQ(help("folderMenuButton"), u"Open/change save folder & video format (.mov)"_s);

  QMenu* menu = openFolderMenu();
  ASSERT_NE(menu, nullptr);
  QStringList titles;
  for (QAction* action : menu->actions())
    titles.append(action->isSeparator() ? u"-"_s : action->text() + (action->isChecked() ? u" ✓"_s : QString()));
  const QStringList expected = {u"✨ Media Library · 1s Trim · AI Subtitle (.srt) Studio…"_s,
                                u"-"_s,
                                u"Open Save Folder (Lectures)"_s,
                                u"Change Save Folder…"_s,
                                u"-"_s,
                                u"Video File Format"_s,
                                displayTitle(VideoFileFormat::mp4),
                                displayTitle(VideoFileFormat::mov) + u" ✓"_s,
                                displayTitle(VideoFileFormat::m4v),
                                displayTitle(VideoFileFormat::m4a),
                                u"-"_s,
                                u"Filename · Sequence · Date Folder Rules…"_s};
  EXPECT_EQ(titles, expected);

  // Choosing a format updates the model at once, and the badge follows after settle().
  choose(menu, displayTitle(VideoFileFormat::m4a));
  EXPECT_EQ(model->preferences().videoFileFormat(), VideoFileFormat::m4a);
  settle();
  EXPECT_EQ(text("folderMenuButton", "badge"), u".m4a"_s);
}

TEST_F(RecordingSectionTest, TheFolderMenuItemsCallTheModel) {
  int settingsRequests = 0;
  model->onRequestOpenSettingsWindow = [&] { ++settingsRequests; };
  model->preferences().setSaveDirectoryPath(root());
  choose(openFolderMenu(), u"Filename · Sequence · Date Folder Rules…"_s);
  EXPECT_EQ(settingsRequests, 1);
  // The rules item opens settings on tab index 1.
  EXPECT_EQ(model->preferences().requestedSettingsTabIndex(), 1);

  // The open-folder title carries the save folder's directory name.
  choose(openFolderMenu(), u"Open Save Folder ("_s + QDir(root()).dirName() + u")"_s);
  ASSERT_EQ(harness.workspace.openedFolders.size(), 1u);

  // The chooser is given an existing folder before the change item runs. Exactly one panel must
  // have been shown.
  harness.fileChooser.folder = root() + u"/Elsewhere"_s;
  QDir().mkpath(*harness.fileChooser.folder);
  choose(openFolderMenu(), u"Change Save Folder…"_s);
  EXPECT_EQ(harness.fileChooser.panels.size(), 1u);
}

TEST_F(RecordingSectionTest, TooltipsNameTheCurrentShortcutsInBothLanguages) {
  // The labels come from the shortcut manager, so the expected tooltips follow whatever keys are
  // bound.
  const QString record = model->shortcutManager().shortcutLabel(ShortcutAction::toggleRecord);
  const QString shot = model->shortcutManager().shortcutLabel(ShortcutAction::takeScreenshot);
  EXPECT_EQ(help("recordButton"), u"Start recording immediately ("_s + record + u")"_s);
  EXPECT_EQ(help("screenshotTile"), u"Capture crisp screenshot ("_s + shot + u")"_s);
  EXPECT_EQ(help("quitTile"), u"Quit Solvane (prompts to save if recording is active)"_s);

  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  EXPECT_EQ(help("recordButton"), u"선택한 화면과 소리 설정으로 즉시 녹화를 시작합니다 ("_s + record + u")"_s);
  EXPECT_EQ(help("quitTile"), u"Solvane 종료 (녹화 중이면 안전 저장 확인 창이 뜹니다)"_s);
  EXPECT_EQ(text("settingsTile", "caption"), u"설정"_s);
  EXPECT_EQ(text("quitTile", "caption"), u"종료"_s);

  // Once the record binding is cleared, the tooltip shows the unassigned word where the key label
  // was.
  model->shortcutManager().clearBinding(ShortcutAction::toggleRecord);
  settle();
  EXPECT_EQ(help("recordButton"), u"선택한 화면과 소리 설정으로 즉시 녹화를 시작합니다 (미지정)"_s);
}

}  // namespace
