/*
 * Checks what ControlBar.qml shows in English for given session state. It covers which of the
 * collapsed capsule, full bar, banner row and drawer rows are visible, the capsule dot's colours,
 * clicks on the collapse controls, translated texts and help, and rendering without turning black.
 * Every test drives the session or preferences model, calls settle() before reading the view, and
 * reads items by objectName through shown(), item(), text() and help(). The fixture fixes English
 * and clears the toast before loading, so each test starts from an empty banner row.
 */
#include "ViewFixture.h"

#include "core/CaptureTypes.h"
#include "model/session/SessionModel.h"

using namespace Qt::StringLiterals;

namespace {

class ControlBarFrameTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    model->preferences().setLanguage(AppLanguage::en);
    model->session().setStatusToastMessage(std::nullopt);
    ASSERT_NO_FATAL_FAILURE(load(u"ControlBar.qml"_s));
  }
};

TEST_F(ControlBarFrameTest, TheCollapsedFormShowsOnlyTheCapsule) {
  // A toast, the warning and an open microphone drawer are all set first, so the collapsed form is
  // shown to hide each of them and not just an empty bar.
  model->session().setStatusToastMessage(u"Saved"_s);
  model->session().setBlackScreenWarning(true);
  model->session().setActiveDrawer(ControlDrawerMode::microphone);
  model->session().setIsRecordingBarCollapsed(true);
  settle();
  EXPECT_TRUE(shown("collapsedMenuButton"));
  EXPECT_FALSE(shown("fullControlBar"));
  EXPECT_FALSE(shown("blackScreenBanner"));
  EXPECT_FALSE(shown("expandedMicrophoneRow"));

  // Expanding brings the warning back, since the model kept it while the bar was collapsed.
  model->session().setIsRecordingBarCollapsed(false);
  settle();
  EXPECT_FALSE(shown("collapsedMenuButton"));
  EXPECT_TRUE(shown("fullControlBar"));
  EXPECT_TRUE(shown("blackScreenBanner"));
}

TEST_F(ControlBarFrameTest, TheCapsuleDotFollowsTheRecordingState) {
  struct Case {
    RecordingState state;
    bool dot;
    QColor colour;
  };
  // Red marks recording and stopping, and orange marks paused. Idle and starting show no dot, so
  // their default colours are never compared.
  const QColor red = rgba(1.0, 0.27, 0.24);
  const QColor orange = rgba(1.0, 0.62, 0.04);
  const Case cases[] = {{RecordingState::idle, false, {}},
                        {RecordingState::starting, false, {}},
                        {RecordingState::recording, true, red},
                        {RecordingState::paused, true, orange},
                        {RecordingState::stopping, true, red}};
  model->session().setIsRecordingBarCollapsed(true);
  for (const Case& c : cases) {
    model->session().setRecordingState(c.state);
    settle();
    EXPECT_EQ(shown("stateDot"), c.dot) << static_cast<int>(c.state);
    if (c.dot) {
      EXPECT_THAT(colour(item("stateDot")), IsColour(c.colour)) << static_cast<int>(c.state);
    }
  }
}

TEST_F(ControlBarFrameTest, TheBannerRowShowsTheWarningBeforeTheToastAndNothingWithout) {
  struct Case {
    bool warning;
    std::optional<QString> toast;
    bool blackScreenShown;
    bool toastShown;
  };
  // The warning wins over the toast: with both set, only the black-screen banner shows, and the
  // toast appears only when there is no warning.
  const Case cases[] = {{true, u"Saved"_s, true, false},
                        {true, std::nullopt, true, false},
                        {false, u"Saved"_s, false, true},
                        {false, std::nullopt, false, false}};
  for (const Case& c : cases) {
    model->session().setBlackScreenWarning(c.warning);
    model->session().setStatusToastMessage(c.toast);
    settle();
    EXPECT_EQ(shown("blackScreenBanner"), c.blackScreenShown);
    EXPECT_EQ(shown("toastText"), c.toastShown);
    if (c.toastShown) {
      // The table gives a toast value wherever toastShown is true, so the dereference reads Saved.
      EXPECT_EQ(item("toastText")->property("text").toString(), *c.toast);
    }
  }
  // Without a banner the card is all the bar: no space is kept for it.
  const double cardHeight = item("card")->height();
  EXPECT_DOUBLE_EQ(item("fullControlBar")->implicitHeight(), cardHeight);
}

TEST_F(ControlBarFrameTest, TheDrawerRowShowsTheOpenDrawerUnderARule) {
  // Each drawer is mapped to the one row that should be visible; rows lists all four so that the
  // other three are checked as hidden.
  const std::pair<ControlDrawerMode, const char*> cases[] = {
      {ControlDrawerMode::audioMixer, "expandedAudioSlidersRow"},
      {ControlDrawerMode::microphone, "expandedMicrophoneRow"},
      {ControlDrawerMode::liveStream, "expandedLiveStreamRow"},
      {ControlDrawerMode::presentation, "expandedPresentationRow"}};
  const char* rows[] = {"expandedAudioSlidersRow", "expandedMicrophoneRow", "expandedLiveStreamRow",
                        "expandedPresentationRow"};
  for (const auto& [drawer, expected] : cases) {
    model->session().setActiveDrawer(drawer);
    settle();
    EXPECT_TRUE(shown("drawerRule"));
    // The names are compared by content, not by pointer, because they come from two separate
    // arrays.
    for (const char* row : rows) EXPECT_EQ(shown(row), std::string(row) == expected) << row;
  }
  model->session().setActiveDrawer(ControlDrawerMode::none);
  settle();
  EXPECT_FALSE(shown("drawerRule"));
  for (const char* row : rows) EXPECT_FALSE(shown(row)) << row;
}

TEST_F(ControlBarFrameTest, TheCollapseTileCollapsesAndClosesTheDrawerAndTheCapsuleExpands) {
  model->session().setActiveDrawer(ControlDrawerMode::audioMixer);
  settle();
  // One click on collapseTile both collapses the bar and closes the drawer, and this is read from
  // the model before any settle().
  click("collapseTile");
  EXPECT_TRUE(model->session().isRecordingBarCollapsed());
  EXPECT_EQ(model->session().activeDrawer(), ControlDrawerMode::none);
  settle();
  click("collapsedMenuButton");
  EXPECT_FALSE(model->session().isRecordingBarCollapsed());
  settle();
  // The drawer closed by collapsing stays closed after the bar expands, so the rule under the bar
  // is gone.
  EXPECT_FALSE(shown("drawerRule"));
}

TEST_F(ControlBarFrameTest, TheCapsuleTakesClicksOverItsWholeArea) {
  model->session().setIsRecordingBarCollapsed(true);
  settle();
  QQuickItem* capsule = item("collapsedMenuButton");
  // Near the left end, away from the text.
  const QPointF edge = capsule->mapToScene({3, capsule->height() / 2});
  QTest::mouseClick(view.get(), Qt::LeftButton, {}, edge.toPoint());
  EXPECT_FALSE(model->session().isRecordingBarCollapsed());
}

// X11 has no screen-recording permission: the banner names what really
// blacks out a picture here and offers no settings that could not help.
TEST_F(ControlBarFrameTest, TheBlackScreenBannerNamesTheCausesOfABlackPictureHere) {
  model->session().setBlackScreenWarning(true);
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  EXPECT_EQ(text("blackScreenBanner", "blackScreenText"),
            u"현재 화면이 검게 찍히고 있습니다! 화면이 잠겼거나, 컴포지터가 창 화면을 내주지 않거나, 복사 방지(DRM) 영상일 수 있습니다."_s);
  // No settings button exists in the banner at all; it is not merely hidden.
  EXPECT_EQ(item("openSettingsButton"), nullptr);
}

TEST_F(ControlBarFrameTest, TheTextsFollowTheLanguageAtOnce) {
  struct Case {
    AppLanguage language;
    QString menu, hide, collapseHelp, expandHelp;
  };
  const Case cases[] = {
      {AppLanguage::ko, u"메뉴"_s, u"접기"_s, u"리모컨 메뉴 전체를 작은 버튼으로 접기"_s, u"리모컨 메뉴 펼치기"_s},
      {AppLanguage::en, u"Menu"_s, u"Hide"_s, u"Collapse the whole control bar"_s, u"Expand the control bar"_s}};
  // The warning is switched on once so that the banner text can be read after the loop, which ends
  // in English.
  model->session().setBlackScreenWarning(true);
  for (const Case& c : cases) {
    model->preferences().setLanguage(c.language);
    settle();
    EXPECT_EQ(text("collapsedMenuButton", "menuText"), c.menu);
    EXPECT_EQ(text("collapseTile", "caption"), c.hide);
    EXPECT_EQ(help("collapseTile"), c.collapseHelp);
    EXPECT_EQ(help("collapsedMenuButton"), c.expandHelp);
  }
  EXPECT_EQ(text("blackScreenBanner", "blackScreenText"),
            u"Black screen detected! The screen may be locked, the compositor may be withholding the window's picture, or the video is copy-protected (DRM)."_s);
}

TEST_F(ControlBarFrameTest, BothFormsRenderWithoutShaderEffects) {
  for (bool collapsed : {false, true}) {
    model->session().setIsRecordingBarCollapsed(collapsed);
    // Each form gets its own recording state, so the collapsed form is drawn with its state dot
    // showing.
    model->session().setRecordingState(collapsed ? RecordingState::recording : RecordingState::idle);
    settle();
    EXPECT_LT(blackShare(), 0.05) << "collapsed " << collapsed;
  }
}

TEST_F(ControlBarFrameTest, TheDrawerCollapseButtonClosesWhicheverDrawerIsOpen) {
  // Inline QML binds a lone CollapseDrawerButton to a ControlBarState over vm, so the button is
  // tested without the rest of the bar.
  ASSERT_NO_FATAL_FAILURE(loadInline(R"(
import QtQuick
import Brivora.Ui
Item {
    required property QtObject vm
    implicitWidth: 40
    implicitHeight: 60
    ControlBarState { id: barState; model: vm }
    CollapseDrawerButton { frame: barState }
}
)"));
  for (ControlDrawerMode drawer : {ControlDrawerMode::presentation, ControlDrawerMode::liveStream}) {
    model->session().setActiveDrawer(drawer);
    // The drawer is set and the button clicked with no settle() in between, and the active drawer
    // must still end as none.
    click("collapseDrawerButton");
    EXPECT_EQ(model->session().activeDrawer(), ControlDrawerMode::none);
  }
  model->preferences().setLanguage(AppLanguage::ko);
  // The help is read right after the language changes, with no settle().
  EXPECT_EQ(help("collapseDrawerButton"), u"2단 메뉴 접기"_s);
}

}  // namespace
