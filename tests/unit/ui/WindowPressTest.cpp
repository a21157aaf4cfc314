/*
 * Controls in the program's windows are pressed through their accessible actions instead of the
 * mouse. The first test presses chosen controls and waits for the effect a click would have. The
 * second runs AccessibilityPresses::faults over every window, opened one after another in a single
 * test, and expects no faults. SetUp fixes English so that English-labelled state holds, and
 * faults reports "no window" when a window did not open.
 */
#include "AccessibilityPresses.h"
#include "ShellFixture.h"

#include "model/audio/AudioInputsModel.h"
#include "model/automation/AutomationModel.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The program's windows pressed as a screen reader or voice control presses
// them, over their controls' accessible actions.
class WindowPressTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    model->preferences().setLanguage(AppLanguage::en);
  }
  static std::string faults(SecondaryWindow* window) {
    return window ? AccessibilityPresses::faults(window).join(u'\n').toStdString() : "no window";
  }
};

TEST_F(WindowPressTest, PressingAControlDoesWhatItsClickDoesAndASliderStepsAsByItsKeys) {
  unlock();
  windows->openSettingsWindow();
  SecondaryWindow* settings = shownWindow(SecondaryWindowKind::settings);
  windows->toggleScheduleWindow();
  SecondaryWindow* scheduler = shownWindow(SecondaryWindowKind::scheduler);
  windows->toggleAudioMixerWindow();
  SecondaryWindow* mixer = shownWindow(SecondaryWindowKind::audioMixer);
  ASSERT_TRUE(settings && scheduler && mixer);
  // The recording level is read before any press, so the slider's increase action can be checked
  // against it.
  const double recordingLevel = model->audio().recordingSystemVolume();
  // The settings tab on show is told apart by the file name of tabContent's source, for example
  // ShortcutsTab.qml after tabButton2.
  const auto shownTabFile = [&] {
    QQuickItem* content = item(settings, "tabContent");
    return content ? content->property("source").toUrl().fileName() : QString();
  };
  // A picker counts as opened when its popup object exists and is visible.
  const auto listOpened = [&](const char* picker) {
    QObject* list = item(scheduler, picker)->property("popup").value<QObject*>();
    return list && list->property("visible").toBool();
  };
  const QString press = QAccessibleActionInterface::pressAction();
  struct Case {
    SecondaryWindow* window;
    const char* control;
    QString action;
    std::function<bool()> acted;
  };
  const Case cases[] = {
      {settings, "tabButton2", press, [&] { return shownTabFile() == u"ShortcutsTab.qml"_s; }},
      {settings, "languageSegment_ko", press, [&] { return model->preferences().appLanguage() == AppLanguage::ko; }},
      {scheduler, "masterSwitch", press, [&] { return model->automation().isScheduleArmed(); }},
      {scheduler, "generatorHourPicker", press, [&] { return listOpened("generatorHourPicker"); }},
      {mixer, "recordingSlider", QAccessibleActionInterface::increaseAction(),
       [&] { return model->audio().recordingSystemVolume() > recordingLevel; }},
  };
  // A missing control, or an action it does not offer, stops the test. spinUntil then waits until
  // the case's predicate holds, rather than for a fixed number of spins.
  for (const Case& c : cases) {
    ASSERT_NE(item(c.window, c.control), nullptr) << c.control;
    ASSERT_TRUE(AccessibilityPresses::act(item(c.window, c.control), c.action))
        << c.control << " offers no " << c.action.toStdString();
    EXPECT_TRUE(ModelHarness::spinUntil(c.acted)) << c.control;
  }
}

// The cases share one shell and run in order, so state builds up: the permission case accepts the
// terms, and the settings case calls unlock() before the scheduler, live setup, mixer, library and
// about windows are opened.
TEST_F(WindowPressTest, EveryControlOfEveryWindowActsOnItsPress) {
  struct Case {
    const char* name;
    std::function<void()> open;
    SecondaryWindowKind kind;
  };
  const Case cases[] = {
      {"terms", [&] { windows->openLegalTermsWindow(); }, SecondaryWindowKind::legalTerms},
      {"permission guide",
       [&] {
         harness.permissions.capture->contentAvailable = false;
         harness.permissions.capture->imageAvailable = false;
         acceptTerms();
         model->startupGate().setShowPermissionGuide(true);
         ModelHarness::spin();
       },
       SecondaryWindowKind::permissionGuide},
      {"settings, each tab",
       [&] {
         unlock();
         windows->openSettingsWindow();
       },
       SecondaryWindowKind::settings},
      {"scheduler", [&] { windows->toggleScheduleWindow(); }, SecondaryWindowKind::scheduler},
      {"live setup", [&] { windows->openLiveSetupWindow(); }, SecondaryWindowKind::liveSetup},
      {"mixer", [&] { windows->toggleAudioMixerWindow(); }, SecondaryWindowKind::audioMixer},
      {"library", [&] { windows->openLibraryWindow(); }, SecondaryWindowKind::library},
      {"about", [&] { windows->openAboutWindow(); }, SecondaryWindowKind::about},
  };
  for (const Case& c : cases) {
    // Each window is opened and must be shown; a window that did not open yields "no window" and
    // fails under the case's name.
    c.open();
    EXPECT_EQ(faults(shownWindow(c.kind)), "") << c.name;
  }
}

}  // namespace
