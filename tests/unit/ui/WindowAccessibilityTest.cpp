/*
 * Each secondary window the shell can open is walked by the accessibility audit, once per
 * interface language, and the audit's fault list must come out empty. SetUp sets the language from
 * the test parameter after the shell fixture is ready, so every window opens in that language.
 * faults joins the faults one per line and returns "no window" when the window was not shown, so
 * the comparison fails instead of dereferencing null.
 */
#include "AccessibilityAudit.h"
#include "ShellFixture.h"
#include "WalkedInBothLanguages.h"

#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace {

// Each titled window walked as a screen reader walks it, in both languages:
// every control named, every text on screen in the tree, states true.
class WindowAccessibilityTest : public ShellFixture, public ::testing::WithParamInterface<AppLanguage> {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    model->preferences().setLanguage(GetParam());
  }
  static std::string faults(SecondaryWindow* window) {
    return window ? AccessibilityAudit::faults(window).join(u'\n').toStdString() : "no window";
  }
};

TEST_P(WindowAccessibilityTest, TheTermsWindow) {
  windows->openLegalTermsWindow();
  EXPECT_EQ(faults(shownWindow(SecondaryWindowKind::legalTerms)), "");
}

// Capture permission is withheld and the terms are accepted before the guide is requested. spin
// then lets the guide window open.
TEST_P(WindowAccessibilityTest, ThePermissionGuideLockedAndReady) {
  harness.permissions.capture->contentAvailable = false;
  harness.permissions.capture->imageAvailable = false;
  acceptTerms();
  model->startupGate().setShowPermissionGuide(true);
  ModelHarness::spin();
  EXPECT_EQ(faults(shownWindow(SecondaryWindowKind::permissionGuide)), "");
}

TEST_P(WindowAccessibilityTest, TheSchedulerLiveSetupAndMixerWindows) {
  unlock();
  windows->toggleScheduleWindow();
  windows->openLiveSetupWindow();
  windows->toggleAudioMixerWindow();
  for (SecondaryWindowKind kind :
       {SecondaryWindowKind::scheduler, SecondaryWindowKind::liveSetup, SecondaryWindowKind::audioMixer})
    EXPECT_EQ(faults(shownWindow(kind)), "") << static_cast<int>(kind);
}

// Each tab button is clicked and given 20 spins for the tab's content to load before the window is
// walked again. The tab name labels any failure.
TEST_P(WindowAccessibilityTest, EachTabOfTheSettingsWindow) {
  unlock();
  windows->openSettingsWindow();
  SecondaryWindow* settings = shownWindow(SecondaryWindowKind::settings);
  for (const char* tab : {"tabButton0", "tabButton1", "tabButton2", "tabButton3"}) {
    click(settings, tab);
    ModelHarness::spin(20);
    EXPECT_EQ(faults(settings), "") << tab;
  }
}

TEST_P(WindowAccessibilityTest, TheEmptyLibraryWindow) {
  windows->openLibraryWindow();
  EXPECT_EQ(faults(shownWindow(SecondaryWindowKind::library)), "");
}

TEST_P(WindowAccessibilityTest, TheAboutWindow) {
  windows->openAboutWindow();
  EXPECT_EQ(faults(shownWindow(SecondaryWindowKind::about)), "");
}

// Runs every test once in Korean and once in English, with languageName naming each instance.
INSTANTIATE_TEST_SUITE_P(BothLanguages, WindowAccessibilityTest, bothLanguages(), languageName);

}  // namespace
