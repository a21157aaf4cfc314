// The program's controls pressed as a screen reader or voice control
// presses them: by the "Press" action of their accessible objects on the
// accessibility bus, each followed by what its click does.
#include "AccessibilityBus.h"
#include "ProgramFixture.h"
#include "ProgramProcess.h"
#include "WorkspaceWindows.h"


#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString application = u"brivora"_s;

class AccessiblePressProgramTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    REQUIRE_TEST_SERVICE("atspi");
    acceptTermsAndSaveToFolder();
    // What a desktop with a screen reader running asks of every Qt program.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  }
  void TearDown() override {
    qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    ProgramFixture::TearDown();
  }
  bool shows(const QString& name) { return bus.shownNamed(application, name).has_value(); }
  bool showsWindowTitled(const QString& title) { return windows.viewableWindowTitled(title).has_value(); }

  AccessibilityBus bus;
};

TEST_F(AccessiblePressProgramTest, controlsPressedOverTheBusActAsTheirClicks) {
  ProgramProcess program;
  WorkspaceWindows workspace{windows};
  ASSERT_TRUE(waitUntil([&] { return workspace.controlBar().has_value(); }, startLimit))
      << program.output().toStdString();
  ASSERT_TRUE(bus.isConnected());
  ASSERT_TRUE(waitUntil([&] { return shows(u"Record"_s); }, startLimit)) << "the control bar is not on the bus";

  const QString settingsTitle = AppBrand::fullName + u" — Settings · Watermark · Shortcuts · Guide"_s;
  struct Case {
    QString control;
    const char* acted;
    std::function<bool()> done;
  };
  const Case cases[] = {
      {u"Annotate"_s, "the annotate drawer opens", [&] { return shows(u"Watermark…"_s); }},
      {u"Setup"_s, "the settings window opens", [&] { return showsWindowTitled(settingsTitle); }},
      {u"Shortcuts"_s, "the shortcuts tab shows", [&] { return shows(u"Reset Defaults"_s); }},
      {u"Schedule"_s, "the scheduler opens",
       [&] { return showsWindowTitled(AppBrand::fullName + u" — Auto-Recording Scheduler"_s); }},
      {u"Record"_s, "a recording runs", [&] { return shows(u"Stop"_s); }},
      {u"Stop"_s, "the recording ends in its file",
       [&] {
         return shows(u"Record"_s) && savedMovies().size() == 1;
       }},
      {u"한글"_s, "the language switches",
       [&] { return showsWindowTitled(AppBrand::fullName + u" — 환경설정 · 워터마크 · 단축키 · 설명서"_s); }},
  };
  for (const Case& c : cases) {
    const std::optional<AccessibilityBus::Node> control = bus.shownNamed(application, c.control);
    ASSERT_TRUE(control) << c.control.toStdString() << " is not on the bus";
    EXPECT_EQ(bus.act(*control, u"Press"_s), std::optional(true)) << c.control.toStdString();
    EXPECT_TRUE(waitUntil(c.done, startLimit)) << c.control.toStdString() << ": " << c.acted;
  }
  EXPECT_TRUE(program.isRunning()) << program.output().toStdString();
}

}  // namespace
