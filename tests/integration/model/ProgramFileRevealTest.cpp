// The permission guide's way to the program's own file, through the model
// over the real session bus: the file manager is asked to show the running
// executable selected.
#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"
#include "RealServicesModel.h"
#include "system/FakeFileManager.h"

#include "fakes/FakeApplicationQuit.h"

#include <QCoreApplication>
#include <QUrl>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

class ProgramFileReveal : public IsolatedEnvironment {
 protected:
  FakeApplicationQuit quit;
};

TEST_F(ProgramFileReveal, theFileManagerIsAskedToShowTheRunningExecutable) {
  REQUIRE_TEST_SERVICE("xvfb");
  REQUIRE_TEST_SERVICE("pulseaudio");
  REQUIRE_TEST_SERVICE("dbus");
  FakeFileManager fileManager;
  ASSERT_TRUE(fileManager.isRegistered());
  RealServicesModel real(root() + u"/Recordings"_s, quit);

  real.model().revealProgramInFileManager();

  ASSERT_TRUE(spinUntil([&] { return !fileManager.shownItems.isEmpty(); }, 5s));
  const QString executable = QCoreApplication::applicationFilePath();
  ASSERT_TRUE(executable.endsWith(u"/model_desktop_integration_tests"_s)) << executable.toStdString();
  EXPECT_EQ(fileManager.shownItems,
            QList<QStringList>{{QUrl::fromLocalFile(executable).toString(QUrl::FullyEncoded)}});
}

}  // namespace
