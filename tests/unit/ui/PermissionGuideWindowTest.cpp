/*
 * Tests the permission guide window through ShellFixture, where a fake permission harness answers
 * the screen capture, display server, sound input and settings-program checks. lockedGuide makes
 * the screen step fail and accepts the terms. It then returns the guide that the startup gate
 * opens while the workspace stays locked. Other tests open the guide from an unlocked workspace
 * with openPermissionGuideWindow. Each test changes harness or model state, spins the event loop,
 * and checks which buttons show, their text in both languages and the window's size. It also
 * checks what clicks do to the startup gate, the quit counter and the workspace fake.
 */
#include "ShellFixture.h"

#include "model/services/PermissionManager.h"

#include <QtMath>

using namespace Qt::StringLiterals;

namespace {

class PermissionGuideWindowTest : public ShellFixture {
 protected:
  // The terms were accepted and the screen cannot be recorded: the gate
  // asks for the guide.
  SecondaryWindow* lockedGuide() {
    // All three screen-related answers fail here, so the screen step cannot pass and the gate
    // keeps the workspace locked.
    harness.permissions.display->access = {DisplayServerAccess::State::unreachable, u":7"_s};
    harness.permissions.capture->contentAvailable = false;
    harness.permissions.capture->imageAvailable = false;
    acceptTerms();
    EXPECT_TRUE(model->startupGate().showPermissionGuide());
    EXPECT_FALSE(model->startupGate().isWorkspaceUnlocked());
    // The spin lets the window layer react to the gate's flag before the guide window is looked
    // up.
    ModelHarness::spin();
    return windows->window(SecondaryWindowKind::permissionGuide);
  }
};

TEST_F(PermissionGuideWindowTest, TheModelsFlagShowsTheGuideAndHidesTheWorkspace) {
  SecondaryWindow* guide = lockedGuide();
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(guide->isVisible());
  // The title adds a language-dependent suffix to the brand's full name; ::tr picks the Korean or
  // English text by the current language.
  EXPECT_EQ(guide->title(), AppBrand::fullName + ::tr(u" 권한 안내"_s, u" Permissions"_s));
  EXPECT_EQ(guide->width(), 640);
  // These are counters from the fixture. Locking the workspace must hide both the overlay and the
  // control bar at least once.
  EXPECT_GE(overlayHides, 1);
  EXPECT_GE(controlBarHides, 1);
}

TEST_F(PermissionGuideWindowTest, LockedTheBottomOffersQuitAndPreview) {
  SecondaryWindow* guide = lockedGuide();
  // While locked there is no close button, so quitting or previewing are the only ways out of the
  // guide.
  EXPECT_FALSE(shown(guide, "closeButton"));
  EXPECT_TRUE(shown(guide, "quitButton"));
  EXPECT_TRUE(shown(guide, "previewButton"));
  EXPECT_TRUE(shown(guide, "screenButtons"));
  EXPECT_FALSE(shown(guide, "screenGranted"));
  EXPECT_EQ(item(guide, "screenStateSymbol")->property("name").toString(), u"exclamationmark.shield.fill"_s);

  click(guide, "quitButton");
  // Each click on quit runs the quit callback once.
  EXPECT_EQ(quits, 1);
}

TEST_F(PermissionGuideWindowTest, PreviewOpensTheWorkspaceAndClosesTheGuide) {
  SecondaryWindow* guide = lockedGuide();
  // Preview unlocks the workspace and clears the guide flag at once. The window itself hides only
  // after the spin below.
  click(guide, "previewButton");
  EXPECT_TRUE(model->startupGate().isWorkspaceUnlocked());
  EXPECT_FALSE(model->startupGate().showPermissionGuide());
  ModelHarness::spin();
  EXPECT_FALSE(guide->isVisible());
  EXPECT_GE(workspaceShows, 1);
}

TEST_F(PermissionGuideWindowTest, TheMainButtonFollowsThePermissionAndReportsAFailedCheck) {
  SecondaryWindow* guide = lockedGuide();
  model->preferences().setLanguage(AppLanguage::en);
  EXPECT_EQ(text(guide, "mainButton"), u"Verify Permissions & Start"_s);
  EXPECT_FALSE(shown(guide, "feedbackBox"));

  click(guide, "mainButton");
  // The check answers asynchronously, so the test waits for the feedback box instead of reading it
  // straight after the click.
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return shown(guide, "feedbackBox"); }));
  EXPECT_TRUE(text(guide, "feedbackText").startsWith(u"Step 1 (screen & system audio recording) isn't allowed yet."_s));
  EXPECT_FALSE(model->startupGate().isWorkspaceUnlocked());

  // Granting screen permission changes the main button label and swaps the step's buttons for the
  // granted mark, and these are read without a spin.
  model->permissionManager().setHasScreenPermission(true);
  EXPECT_EQ(text(guide, "mainButton"), u"All Ready — Start "_s + AppBrand::shortName + u"!"_s);
  EXPECT_TRUE(shown(guide, "screenGranted"));
  EXPECT_FALSE(shown(guide, "screenButtons"));
}

// Nothing of the guide is cut off, and no empty band is left below it: its
// height follows what it shows, in every state and language.
TEST_F(PermissionGuideWindowTest, TheWindowIsAsTallAsItsContentInEveryStateAndLanguage) {
  // With no sound server, the microphone row shows its reason text and button in the locked states
  // measured below.
  harness.permissions.sound->input = VoiceInput::noServer;
  SecondaryWindow* guide = lockedGuide();
  // The window must stay 640 wide and be exactly the rounded-up implicit height of its content, so
  // 612.4 gives 613. The lower edge of each visible bottom item must also lie inside the window;
  // hidden or missing items are skipped.
  const auto expectFitted = [&](const std::string& state) {
    ModelHarness::spin();
    EXPECT_EQ(guide->width(), 640) << state;
    EXPECT_EQ(guide->height(), qCeil(guide->rootObject()->implicitHeight())) << state;
    for (const char* bottom : {"mainButton", "quitButton", "feedbackBox"}) {
      const QQuickItem* found = item(guide, bottom);
      if (!found || !found->isVisible()) continue;
      EXPECT_LE(found->mapToScene({0, found->height()}).y(), guide->height()) << state << " " << bottom;
    }
  };
  for (const AppLanguage language : {AppLanguage::ko, AppLanguage::en}) {
    const std::string name = rawValue(language).toStdString();
    // Clears feedback from the previous language, so the locked state is first measured without
    // the feedback box.
    model->permissionManager().setGuideFeedbackMessage({});
    model->preferences().setLanguage(language);
    expectFitted(name + " locked");
    click(guide, "mainButton");
    ASSERT_TRUE(ModelHarness::spinUntil([&] { return shown(guide, "feedbackBox"); }));
    expectFitted(name + " locked, check failed");
  }

  // The ready state shows neither the screen buttons, the microphone reason nor any feedback, so
  // the window must end up shorter than this.
  const int lockedHeight = guide->height();
  harness.permissions.sound->input = VoiceInput::available;
  // The refresh reads the now available sound input; screen permission is then set on the model
  // directly.
  model->permissionManager().refreshPermissions();
  model->permissionManager().setHasScreenPermission(true);
  model->permissionManager().setGuideFeedbackMessage({});
  for (const AppLanguage language : {AppLanguage::ko, AppLanguage::en}) {
    model->preferences().setLanguage(language);
    expectFitted(rawValue(language).toStdString() + " ready");
  }
  EXPECT_LT(guide->height(), lockedHeight);
}

// The failed check sends the user to a button the guide really shows.
TEST_F(PermissionGuideWindowTest, AFailedCheckNamesTheRelaunchButtonInKorean) {
  SecondaryWindow* guide = lockedGuide();
  model->preferences().setLanguage(AppLanguage::ko);
  click(guide, "mainButton");
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return shown(guide, "feedbackBox"); }));
  // The Korean message names the relaunch button by the label it really carries, which the next
  // line checks.
  EXPECT_EQ(text(guide, "feedbackText"),
            u"아직 1번 '화면 및 컴퓨터 소리 녹음' 권한이 완료되지 않았습니다. X11 데스크톱 세션에서 실행 중인지 확인하신 뒤 [앱 다시 시작]을 눌러주세요!"_s);
  EXPECT_TRUE(text(guide, "relaunchButton").endsWith(u"앱 다시 시작"_s));
}

TEST_F(PermissionGuideWindowTest, AWaylandOnlySessionIsToldItNeedsX11) {
  // A Wayland-only session with no display string; accepting the terms alone is enough for the
  // gate to open the guide here.
  harness.permissions.display->access = {DisplayServerAccess::State::waylandOnly, {}};
  acceptTerms();
  model->preferences().setLanguage(AppLanguage::en);
  SecondaryWindow* guide = windows->window(SecondaryWindowKind::permissionGuide);
  ASSERT_NE(guide, nullptr);
  ASSERT_TRUE(shown(guide, "screenUnavailableText"));
  EXPECT_TRUE(text(guide, "screenUnavailableText").contains(u"X11 session"_s));
  // The guide's own language switch changes the reason too.
  model->preferences().setLanguage(AppLanguage::ko);
  // No spin before this read: the reason text follows the language change right away.
  EXPECT_TRUE(text(guide, "screenUnavailableText").contains(u"X11 세션"_s)) << text(guide, "screenUnavailableText").toStdString();
}

TEST_F(PermissionGuideWindowTest, TheMicrophoneRowFollowsItsStatus) {
  SecondaryWindow* guide = lockedGuide();
  model->preferences().setLanguage(AppLanguage::en);
  struct Case {
    VoiceInput voice;
    bool granted;
    QString reason;
  };
  // Each status is applied by refreshing and spinning. Only the available status shows the granted
  // mark; the others show the button and a reason instead.
  for (const Case& c :
       {Case{VoiceInput::noServer, false,
             u"The sound server (PulseAudio or PipeWire) does not answer, so the microphone cannot be used."_s},
        Case{VoiceInput::noMicrophone, false,
             u"There is no microphone to record. Connect one, or turn on an input device in the sound settings."_s},
        Case{VoiceInput::available, true, {}}}) {
    harness.permissions.sound->input = c.voice;
    model->permissionManager().refreshPermissions();
    ModelHarness::spin();
    EXPECT_EQ(shown(guide, "micGranted"), c.granted);
    EXPECT_EQ(shown(guide, "micButton"), !c.granted);
    EXPECT_EQ(shown(guide, "micUnavailableText"), !c.granted);
    if (!c.granted) {
      EXPECT_EQ(text(guide, "micButton"), u"Open Sound Settings"_s);
      EXPECT_EQ(text(guide, "micUnavailableText"), c.reason);
    }
    EXPECT_EQ(item(guide, "micStateSymbol")->property("name").toString(),
              c.granted ? u"checkmark.seal.fill"_s : u"mic.circle.fill"_s);
  }
}

// The sound server answers; what is missing is a program to open.
TEST_F(PermissionGuideWindowTest, OpenSoundSettingsWithoutASettingsProgramSaysSoAndWhatToInstall) {
  harness.permissions.sound->input = VoiceInput::noMicrophone;
  // The sound server answers but has no microphone, so the button shows, and no settings program
  // is installed for it to open.
  harness.permissions.settings->installed = false;
  SecondaryWindow* guide = lockedGuide();
  for (const AppLanguage language : {AppLanguage::en, AppLanguage::ko}) {
    model->preferences().setLanguage(language);
    // Clears the last language's feedback, so the wait below sees the box appear again for this
    // language's click.
    model->permissionManager().setGuideFeedbackMessage({});
    ModelHarness::spin();
    ASSERT_EQ(text(guide, "micButton"), ::tr(u"소리 설정 열기"_s, u"Open Sound Settings"_s));
    click(guide, "micButton");
    ASSERT_TRUE(ModelHarness::spinUntil([&] { return shown(guide, "feedbackBox"); }));
    EXPECT_EQ(text(guide, "feedbackText"),
              ::tr(u"소리 설정 프로그램(GNOME 설정, KDE 시스템 설정, pavucontrol)을 찾지 못했습니다. pavucontrol을 설치하거나 "
                   u"데스크톱의 소리 설정을 직접 열어 주세요."_s,
                   u"No sound settings program was found (GNOME Settings, KDE System Settings or pavucontrol). Install "
                   u"pavucontrol, or open your desktop's sound settings yourself."_s));
  }
}

// Nothing is granted here: the row says what it checks.
TEST_F(PermissionGuideWindowTest, TheMicrophoneRowSaysNothingIsGrantedHere) {
  SecondaryWindow* guide = lockedGuide();
  model->preferences().setLanguage(AppLanguage::en);
  ModelHarness::spin();
  EXPECT_EQ(text(guide, "micExplanation"),
            u"Nothing needs granting on this computer: this only checks that the sound server has a microphone to "
            u"record. The microphone starts safely Muted by default so ambient noise is never recorded accidentally."_s);
  model->preferences().setLanguage(AppLanguage::ko);
  ModelHarness::spin();
  EXPECT_EQ(text(guide, "micExplanation"),
            u"이 컴퓨터에서는 따로 허용할 권한이 없고, 소리 서버에 녹음할 마이크가 있는지만 확인합니다. 실제 녹화 시엔 주변 "
            u"소음이 안 들어가도록 '마이크 꺼짐' 상태로 안전하게 시작됩니다."_s);
}

TEST_F(PermissionGuideWindowTest, WhyTheMicrophoneIsMissingFollowsTheLanguage) {
  harness.permissions.sound->input = VoiceInput::noMicrophone;
  SecondaryWindow* guide = lockedGuide();
  model->preferences().setLanguage(AppLanguage::ko);
  ModelHarness::spin();
  EXPECT_EQ(text(guide, "micUnavailableText"),
            u"녹음할 마이크가 없습니다. 마이크를 연결하거나 소리 설정에서 입력 장치를 켜 주세요."_s);
}

TEST_F(PermissionGuideWindowTest, UnlockedTheGuideOffersCloseWhichClearsTheFlag) {
  acceptTerms();
  ASSERT_TRUE(model->startupGate().isWorkspaceUnlocked());
  // Opened on request with the workspace unlocked, so the guide offers close instead of quit.
  model->openPermissionGuideWindow();
  ModelHarness::spin();
  SecondaryWindow* guide = windows->window(SecondaryWindowKind::permissionGuide);
  ASSERT_NE(guide, nullptr);
  EXPECT_FALSE(shown(guide, "quitButton"));
  click(guide, "closeButton");
  // Close clears the gate's flag at once; the window hides only after the spin.
  EXPECT_FALSE(model->startupGate().showPermissionGuide());
  ModelHarness::spin();
  EXPECT_FALSE(guide->isVisible());
}

TEST_F(PermissionGuideWindowTest, ClosingTheGuideFromItsTitleBarEndsTheGuide) {
  acceptTerms();
  model->openPermissionGuideWindow();
  ModelHarness::spin();
  SecondaryWindow* guide = windows->window(SecondaryWindowKind::permissionGuide);
  ASSERT_NE(guide, nullptr);
  const int showsBefore = workspaceShows;
  // Closing through the window itself ends the guide just like the close button, and the workspace
  // is shown again.
  guide->close();
  EXPECT_FALSE(model->startupGate().showPermissionGuide());
  ModelHarness::spin();
  EXPECT_GT(workspaceShows, showsBefore);
}

TEST_F(PermissionGuideWindowTest, ShowProgramSelectsTheRunningProgramsFileInTheFileManager) {
  SecondaryWindow* guide = lockedGuide();
  // Whole, inside the window, in either language.
  const auto expectWhole = [&](const char* language) {
    ModelHarness::spin();
    const QQuickItem* button = item(guide, "revealProgramButton");
    EXPECT_LE(button->mapToScene({button->width(), button->height()}).x(), guide->width()) << language;
  };
  model->preferences().setLanguage(AppLanguage::ko);
  EXPECT_EQ(text(guide, "revealProgramButton"), u"프로그램 파일 위치 열기"_s);
  expectWhole("ko");
  model->preferences().setLanguage(AppLanguage::en);
  EXPECT_EQ(text(guide, "revealProgramButton"), u"Show Program in File Manager"_s);
  expectWhole("en");
  EXPECT_EQ(item(guide, "revealProgramButton")->property("symbol").toString(), u"folder"_s);

  click(guide, "revealProgramButton");
  // Each reveal request is logged. When the file manager answers, the program's own path is
  // selected and no folder is opened.
  ASSERT_EQ(harness.workspace.revealed.size(), 1u);
  EXPECT_EQ(harness.workspace.revealed[0], QStringList{QCoreApplication::applicationFilePath()});
  EXPECT_TRUE(harness.workspace.openedFolders.empty());

  // No file manager selects files: the program's folder opens instead.
  harness.workspace.fileManagerAnswers = false;
  // The second click still logs a reveal attempt, and then falls back to opening the directory
  // that holds the program.
  click(guide, "revealProgramButton");
  ASSERT_EQ(harness.workspace.revealed.size(), 2u);
  EXPECT_EQ(harness.workspace.openedFolders, std::vector<QString>{QCoreApplication::applicationDirPath()});
}

}  // namespace
