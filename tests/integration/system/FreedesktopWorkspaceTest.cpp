#include "EventLoopWait.h"
#include "FakeFileManager.h"
#include "StandInPrograms.h"

#include "platform/system/dbus/FreedesktopWorkspace.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Runs the main loop until the workspace has answered, at most five seconds.
std::optional<bool> revealAndWait(FreedesktopWorkspace& workspace, const QStringList& paths) {
  std::optional<bool> answer;
  workspace.revealFiles(paths, [&](bool revealed) { answer = revealed; });
  spinUntil([&] { return answer.has_value(); }, std::chrono::seconds(5));
  return answer;
}

TEST(FreedesktopWorkspace, revealAsksTheFileManagerToShowTheFilesAsURIs) {
  REQUIRE_TEST_SERVICE("dbus");
  FakeFileManager fileManager;
  ASSERT_TRUE(fileManager.isRegistered());
  FreedesktopWorkspace workspace;

  const auto answer = revealAndWait(workspace, {u"/srv/수업 녹화/clip #1.mp4"_s, u"/srv/b.gif"_s});

  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(*answer);
  ASSERT_EQ(fileManager.shownItems.size(), 1);
  EXPECT_EQ(fileManager.shownItems[0],
            (QStringList{u"file:///srv/%EC%88%98%EC%97%85%20%EB%85%B9%ED%99%94/clip%20%231.mp4"_s,
                         u"file:///srv/b.gif"_s}));
  EXPECT_EQ(fileManager.startupIds, QStringList{QString()});
}

TEST(FreedesktopWorkspace, revealWithoutAFileManagerSaysSo) {
  REQUIRE_TEST_SERVICE("dbus");
  FreedesktopWorkspace workspace;

  const auto answer = revealAndWait(workspace, {u"/srv/clip.mp4"_s});

  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(*answer);
}

// Runs with a PATH that holds only a stand-in for the desktop's opener, which
// writes down what it was asked to open.
class DesktopOpener : public StandInPrograms {
 protected:
  void installOpener() { installStandIn(u"xdg-open"_s, "printf '%s\\n' \"$1\" >> \"${0%/*}/opened\"\n"); }
  // The lines the opener wrote, once there are `count` of them.
  QStringList opened(int count) {
    QStringList lines;
    spinUntil(
        [&] {
          QFile record(standInFolder() + u"/opened"_s);
          if (!record.open(QIODevice::ReadOnly)) return false;
          lines = QString::fromUtf8(record.readAll()).split(u'\n', Qt::SkipEmptyParts);
          return lines.size() >= count;
        },
        std::chrono::seconds(5));
    return lines;
  }
};

TEST_F(DesktopOpener, filesAndFoldersGoToTheDesktopsOpener) {
  installOpener();
  FreedesktopWorkspace workspace;

  EXPECT_TRUE(workspace.openFile(u"/srv/수업 녹화/clip.mp4"_s));
  EXPECT_TRUE(workspace.openFolder(u"/srv/수업 녹화"_s));

  // Each open is a process of its own: they may write in either order.
  QStringList lines = opened(2);
  lines.sort();
  EXPECT_EQ(lines, (QStringList{u"/srv/수업 녹화"_s, u"/srv/수업 녹화/clip.mp4"_s}));
}

TEST_F(DesktopOpener, withoutAnOpenerNothingOpens) {
  FreedesktopWorkspace workspace;
  EXPECT_FALSE(workspace.openFile(u"/srv/clip.mp4"_s));
  EXPECT_FALSE(workspace.openFolder(u"/srv"_s));
}

}  // namespace

