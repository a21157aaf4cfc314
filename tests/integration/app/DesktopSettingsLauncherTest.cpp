#include "EventLoopWait.h"
#include "StandInPrograms.h"
#include "platform/system/posix/DesktopSettingsLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Panel = DesktopSettings::Panel;

namespace {

// Runs with a PATH that holds only stand-in settings programs, each of which
// writes its name and arguments to a file of its own.
class DesktopSettingsLauncherTest : public StandInPrograms {
 protected:
  void install(const QString& program) {
    installStandIn(program, "echo \"$0 $*\" > \"$0.ran\"\n");
  }

  // What the stand-in ran with, once it has run.
  QString ranAs(const QString& program) {
    QFile record(standInFolder() + u'/' + program + u".ran"_s);
    QString line;
    spinUntil(
        [&] {
          if (!record.open(QIODevice::ReadOnly)) return false;
          line = QString::fromUtf8(record.readAll()).trimmed();
          record.close();
          return !line.isEmpty();
        },
        std::chrono::seconds(5));
    return line.section(u'/', -1);
  }
};

TEST_F(DesktopSettingsLauncherTest, opensTheControlCentreAtThePanel) {
  install(u"gnome-control-center"_s);
  DesktopSettingsLauncher launcher;

  EXPECT_TRUE(launcher.open(Panel::sound));
  EXPECT_EQ(ranAs(u"gnome-control-center"_s), u"gnome-control-center sound"_s);

  QFile::remove(standInFolder() + u"/gnome-control-center.ran"_s);
  EXPECT_TRUE(launcher.open(Panel::privacy));
  EXPECT_EQ(ranAs(u"gnome-control-center"_s), u"gnome-control-center privacy"_s);
}

TEST_F(DesktopSettingsLauncherTest, fallsBackToTheNextInstalledProgram) {
  install(u"pavucontrol"_s);
  DesktopSettingsLauncher launcher;

  EXPECT_TRUE(launcher.open(Panel::sound));
  EXPECT_EQ(ranAs(u"pavucontrol"_s), u"pavucontrol"_s);
  EXPECT_FALSE(launcher.open(Panel::privacy));  // the mixer has no privacy panel
}

TEST_F(DesktopSettingsLauncherTest, reportsWhenNothingIsInstalled) {
  DesktopSettingsLauncher launcher;

  EXPECT_FALSE(launcher.open(Panel::sound));
  EXPECT_FALSE(launcher.open(Panel::privacy));
}

}  // namespace
