#include "EventLoopWait.h"
#include "FakeFileManager.h"
#include "IsolatedEnvironment.h"

#include "platform/system/FreedesktopWorkspace.h"

#include <QDesktopServices>
#include <QUrl>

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

// Stands in for the desktop's URL opener.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened.append(url); }
};

TEST(FreedesktopWorkspace, filesAndFoldersOpenAsLocalURLs) {
  UrlRecorder recorder;
  QDesktopServices::setUrlHandler(u"file"_s, &recorder, "open");
  FreedesktopWorkspace workspace;

  EXPECT_TRUE(workspace.openFile(u"/srv/수업 녹화/clip.mp4"_s));
  EXPECT_TRUE(workspace.openFolder(u"/srv/수업 녹화"_s));
  QDesktopServices::unsetUrlHandler(u"file"_s);

  EXPECT_EQ(recorder.opened, (QList<QUrl>{QUrl::fromLocalFile(u"/srv/수업 녹화/clip.mp4"_s),
                                          QUrl::fromLocalFile(u"/srv/수업 녹화"_s)}));
}

}  // namespace

#include "FreedesktopWorkspaceTest.moc"
