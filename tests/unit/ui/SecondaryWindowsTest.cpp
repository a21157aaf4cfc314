/*
 * Checks the secondary windows made by the shell's window owner. Each kind is made once and shown
 * again on later requests, centred on the primary screen and titled in the chosen language. Its
 * native id is entered in the shared own-window registry. The mixer is fixed to its view's size,
 * and titles follow a language change once retitled. Gated windows only raise the permission guide
 * while the workspace is locked, and every library request rescans the save folder.
 */
#include "ShellFixture.h"

#include "platform/display/OwnWindowRegistry.h"

#include <QtMath>

using namespace Qt::StringLiterals;

namespace {

using SecondaryWindowsTest = ShellFixture;

TEST_F(SecondaryWindowsTest, AWindowIsMadeOnceCentredTitledAndLeftOutOfRecordings) {
  // The language is set before the window is made, so its title is built in Korean from the start.
  model->preferences().setLanguage(AppLanguage::ko);
  windows->openLegalTermsWindow();
  SecondaryWindow* terms = windows->window(SecondaryWindowKind::legalTerms);
  ASSERT_NE(terms, nullptr);
  EXPECT_TRUE(terms->isVisible());
  EXPECT_EQ(terms->title(), AppBrand::fullName + u" — 이용약관 및 저작권 준수 안내"_s);
  EXPECT_EQ(terms->width(), 650);
  // Only the height has a floor, so a taller content layout still passes while the width must be
  // exactly 650.
  EXPECT_GE(terms->height(), 510);
  // The native window id is cast to uint32_t for the lookup in the registry.
  EXPECT_TRUE(OwnWindowRegistry::shared().contains(static_cast<uint32_t>(terms->winId())));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // A Manhattan distance of at most 2 between the two centres leaves room for rounding when the
  // spare width or height is split.
  EXPECT_LE((terms->geometry().center() - screen.center()).manhattanLength(), 2);

  // Hiding keeps the window object, so the next request must reuse that same pointer and show it
  // again.
  terms->hide();
  windows->openLegalTermsWindow();
  EXPECT_EQ(windows->window(SecondaryWindowKind::legalTerms), terms);
  EXPECT_TRUE(terms->isVisible());
}

TEST_F(SecondaryWindowsTest, TheMixerWindowIsSizedToItsViewAndStaysThatSize) {
  // The mixer is gated: with the workspace locked, the toggle would only raise the permission
  // guide, as a later test shows.
  model->startupGate().setIsWorkspaceUnlocked(true);
  model->preferences().setLanguage(AppLanguage::en);
  windows->toggleAudioMixerWindow();
  SecondaryWindow* mixer = windows->window(SecondaryWindowKind::audioMixer);
  ASSERT_NE(mixer, nullptr);
  EXPECT_EQ(mixer->title(), AppBrand::fullName + u" — Audio Volume Mixer"_s);
  const QQuickItem* view = mixer->rootObject();
  // Expected size is the view's implicit size rounded up, with a floor of 580 by 480; an implicit
  // width of 612.3 gives 613, a height of 400 gives 480.
  const QSize fitted(std::max(580, qCeil(view->implicitWidth())), std::max(480, qCeil(view->implicitHeight())));
  EXPECT_EQ(mixer->size(), fitted);
  // Equal minimum and maximum sizes pin the window so it cannot be resized.
  EXPECT_EQ(mixer->minimumSize(), fitted);
  EXPECT_EQ(mixer->maximumSize(), fitted);

  // The toggle hides an open mixer and shows a hidden one, without making a new window.
  windows->toggleAudioMixerWindow();
  EXPECT_FALSE(mixer->isVisible());
  windows->toggleAudioMixerWindow();
  EXPECT_EQ(windows->window(SecondaryWindowKind::audioMixer), mixer);
  EXPECT_TRUE(mixer->isVisible());
}

TEST_F(SecondaryWindowsTest, WindowsThatExistAreRetitledAfterALanguageChange) {
  model->preferences().setLanguage(AppLanguage::ko);
  windows->openLegalTermsWindow();
  model->preferences().setLanguage(AppLanguage::en);
  // Changing the language alone is not enough here, since no hook is wired; the call stands in for
  // the shell's language handler.
  windows->retitleAfterLanguageChange();
  EXPECT_EQ(windows->window(SecondaryWindowKind::legalTerms)->title(),
            AppBrand::fullName + u" — Terms & Copyright Notice"_s);
}

TEST_F(SecondaryWindowsTest, GatedRequestsWhileLockedAskForThePermissionGuide) {
  // The fixture starts locked, which every request below relies on.
  ASSERT_FALSE(model->startupGate().isWorkspaceUnlocked());
  const std::function<void()> requests[] = {[&] { windows->toggleScheduleWindow(); },
                                            [&] { windows->openLiveSetupWindow(); },
                                            [&] { windows->toggleAudioMixerWindow(); }};
  for (const auto& request : requests) {
    // The flag is cleared before each request, so each request is shown to set it on its own.
    model->startupGate().setShowPermissionGuide(false);
    request();
    EXPECT_TRUE(model->startupGate().showPermissionGuide());
  }
  // None of the refused requests may have made its window.
  for (SecondaryWindowKind kind : {SecondaryWindowKind::scheduler, SecondaryWindowKind::liveSetup,
                                   SecondaryWindowKind::audioMixer})
    EXPECT_EQ(windows->window(kind), nullptr);
}

TEST_F(SecondaryWindowsTest, TheLibraryRescansTheSaveFolderOnEveryRequest) {
  int scans = 0;
  // Counts each emission of libraryEntriesChanged, one per finished rescan.
  QObject::connect(&model->library(), &LibraryModel::libraryEntriesChanged, [&] { ++scans; });
  windows->openLibraryWindow();
  // The scan ends asynchronously, so the loop is spun until it reports; the second request must
  // raise the count again although the window already exists.
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return scans >= 1; }));
  windows->openLibraryWindow();
  EXPECT_TRUE(ModelHarness::spinUntil([&] { return scans >= 2; }));
}

}  // namespace
