/*
 * Loads CaptureTargetSection.qml and checks its three mode chips, the single control shown after
 * them (display menu, window re-pick or area preset menu) and the pull-down menus those controls
 * open. Tests set state on the captureTarget and session models, settle, then inspect items or
 * click them. A menu is reached by clicking its button, finding the PullDownMenu child with the
 * given name under the root and taking its open QMenu. Triggering an action and hiding the menu is
 * then expected to update the model and the button's caption.
 */
#include "ViewFixture.h"

#include "platform/display/OwnWindowRegistry.h"
#include "ui/controlbar/PullDownMenu.h"
#include "model/session/SessionModel.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

// The order matches CaptureTargetMode's integer values, which the chip test uses as the index of
// the selected chip.
const char* const chipNames[] = {"modeChip_fullScreen", "modeChip_window", "modeChip_area"};

class CaptureTargetSectionTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    model->preferences().setLanguage(AppLanguage::en);
    ASSERT_NO_FATAL_FAILURE(load(u"CaptureTargetSection.qml"_s));
  }

  // Builds count displays with IDs from 41 upward, named Screen 1, Screen 2 and so on. The
  // fractional width 1512.5 lets the menu test check that sizes appear as whole numbers (1512).
  void setDisplays(int count) {
    std::vector<DisplayEntry> displays;
    for (int i = 0; i < count; ++i)
      displays.push_back({static_cast<uint32_t>(41 + i), u"Screen %1"_s.arg(i + 1), QRectF(0, 0, 1512.5, 982)});
    model->captureTarget().setAvailableDisplays(displays);
  }

  // Opens a section's menu with a click and returns its window.
  QMenu* openMenu(const char* button, const char* menuName) {
    click(button);
    auto* menu = rootItem()->findChild<PullDownMenu*>(QString::fromLatin1(menuName));
    // Null when no PullDownMenu with that name exists under the root.
    return menu ? menu->openMenu() : nullptr;
  }
  // Finds a menu action by its exact text and returns null when none matches.
  static QAction* action(QMenu* menu, const QString& title) {
    for (QAction* candidate : menu->actions())
      if (candidate->text() == title) return candidate;
    return nullptr;
  }
};

TEST_F(CaptureTargetSectionTest, ChipsAndTheControlAfterThemFollowTheStateAndMode) {
  struct Case {
    RecordingState state;
    CaptureTargetMode mode;
    int displays;
    bool chipsEnabled;
    const char* control;  // the one shown after the chips, or null
  };
  // Only the idle state enables the chips; starting, recording, paused and stopping disable them
  // and hide every trailing control. In idle full screen, the display menu shows with two displays
  // but not with one.
  const Case cases[] = {
      {RecordingState::idle, CaptureTargetMode::fullScreen, 1, true, nullptr},
      {RecordingState::idle, CaptureTargetMode::fullScreen, 2, true, "displayMenuButton"},
      {RecordingState::idle, CaptureTargetMode::window, 2, true, "repickButton"},
      {RecordingState::idle, CaptureTargetMode::area, 1, true, "presetMenuButton"},
      {RecordingState::starting, CaptureTargetMode::area, 1, false, nullptr},
      {RecordingState::recording, CaptureTargetMode::fullScreen, 2, false, nullptr},
      {RecordingState::paused, CaptureTargetMode::window, 1, false, nullptr},
      {RecordingState::stopping, CaptureTargetMode::area, 1, false, nullptr},
  };
  const char* controls[] = {"displayMenuButton", "repickButton", "presetMenuButton"};
  for (const Case& c : cases) {
    setDisplays(c.displays);
    model->captureTarget().setTargetMode(c.mode);
    model->session().setRecordingState(c.state);
    settle();
    // The mode's integer value is the index into chipNames of the chip that should be selected and
    // white.
    const int selected = static_cast<int>(c.mode);
    for (int i = 0; i < 3; ++i) {
      QQuickItem* chip = item(chipNames[i]);
      EXPECT_EQ(chip->isEnabled(), c.chipsEnabled);
      EXPECT_EQ(chip->property("selected").toBool(), i == selected);
      EXPECT_THAT(colour(item("title", chip)), IsColour(i == selected ? white(1) : white(0.68)));
    }
    // Exactly the case's control must be shown; a null control expects all three to be hidden.
    for (const char* control : controls)
      EXPECT_EQ(shown(control), c.control && std::string(control) == c.control) << control;
  }
}

TEST_F(CaptureTargetSectionTest, ChipTitlesAndHelpFollowTheLanguage) {
  const QString english[] = {u"Full Screen"_s, u"Window"_s, u"Area"_s};
  const QString korean[] = {u"전체화면"_s, u"창 선택"_s, u"영역 지정"_s};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(text(chipNames[i], "title"), english[i]);
  EXPECT_EQ(help("modeChip_area"), u"Drag green frame to record custom area"_s);
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(text(chipNames[i], "title"), korean[i]);
  EXPECT_EQ(help("modeChip_fullScreen"), u"현재 모니터 전체 녹화"_s);
}

TEST_F(CaptureTargetSectionTest, AChipSelectsItsModeAndNothingWhileRecording) {
  model->captureTarget().setTargetMode(CaptureTargetMode::area);
  settle();
  click("modeChip_window");
  EXPECT_EQ(model->captureTarget().targetMode(), CaptureTargetMode::window);
  // Choosing window mode also starts window picking.
  EXPECT_TRUE(model->captureTarget().isPickingWindowActively());

  model->session().setRecordingState(RecordingState::recording);
  settle();
  click("modeChip_fullScreen");
  // During recording the click has no effect, so the mode stays window.
  EXPECT_EQ(model->captureTarget().targetMode(), CaptureTargetMode::window);
}

TEST_F(CaptureTargetSectionTest, ThePickButtonStartsWindowPickingAgain) {
  model->captureTarget().setTargetMode(CaptureTargetMode::window);
  model->captureTarget().setIsPickingWindowActively(false);
  settle();
  EXPECT_EQ(text("repickButton", "caption"), u"Pick"_s);
  click("repickButton");
  EXPECT_TRUE(model->captureTarget().isPickingWindowActively());
}

TEST_F(CaptureTargetSectionTest, TheDisplayMenuListsWholeSizesChecksTheChoiceAndSelects) {
  setDisplays(2);
  model->captureTarget().setTargetMode(CaptureTargetMode::fullScreen);
  // 42 is the second display's ID, so the caption reads Disp 2 and the second action is the
  // checked one.
  model->captureTarget().setSelectedDisplayID(42);
  settle();
  EXPECT_EQ(text("displayMenuButton", "caption"), u"Disp 2"_s);

  QMenu* menu = openMenu("displayMenuButton", "displayMenu");
  ASSERT_NE(menu, nullptr);
  // The open menu's native window ID is expected in OwnWindowRegistry.
  EXPECT_TRUE(OwnWindowRegistry::shared().contains(static_cast<uint32_t>(menu->winId())));
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), u"Screen 1 (1512×982)"_s);
  EXPECT_FALSE(menu->actions()[0]->isChecked());
  EXPECT_TRUE(menu->actions()[1]->isChecked());

  // Triggering the first action selects display 41; the menu is hidden before the model is read.
  menu->actions()[0]->trigger();
  menu->hide();
  EXPECT_EQ(model->captureTarget().selectedDisplayID(), std::optional<uint32_t>(41));
  settle();
  EXPECT_EQ(text("displayMenuButton", "caption"), u"Disp 1"_s);
}

TEST_F(CaptureTargetSectionTest, ThePresetMenuAppliesAPresetAndShowsItsRatio) {
  model->captureTarget().setTargetMode(CaptureTargetMode::area);
  model->captureTarget().setSelectedAreaPreset(AreaPreset::free);
  settle();
  EXPECT_EQ(text("presetMenuButton", "caption"), u"Free"_s);

  QMenu* menu = openMenu("presetMenuButton", "presetMenu");
  ASSERT_NE(menu, nullptr);
  // Five presets with Free first, checked as the current choice.
  ASSERT_EQ(menu->actions().size(), 5);
  EXPECT_TRUE(menu->actions()[0]->isChecked());
  QAction* hd = action(menu, u"Standard HD (1280×720 · 16:9)"_s);
  ASSERT_NE(hd, nullptr);
  hd->trigger();
  menu->hide();
  EXPECT_EQ(model->captureTarget().selectedAreaPreset(), AreaPreset::hd16x9);
  settle();
  // The caption shows only the ratio part of the chosen preset's title.
  EXPECT_EQ(text("presetMenuButton", "caption"), u"16:9"_s);
  EXPECT_EQ(help("presetMenuButton"), u"Area aspect ratio presets (16:9, 4:3, 9:16)"_s);
}

}  // namespace
