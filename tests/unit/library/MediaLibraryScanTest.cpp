/*
 * Runs scanMediaLibrary over a real folder tree in an isolated environment and checks the exact
 * listing: which files count, their categories, sizes, dates, sidecars and order. Further tests
 * show the order repeats, sidecars are read at scan time, paths keep the folder as given even
 * through a link or with a trailing slash, folders that cannot be walked give nothing, and a
 * cancelled scan returns nothing.
 */
#include "library/MediaLibraryScan.h"

#include "IsolatedEnvironment.h"
#include "LibraryTestFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using Category = LibraryMediaEntry::Category;

namespace {

// Each file's date is some minutes after this, which fixes the expected order.
const QDateTime morning(QDate(2025, 3, 4), QTime(9, 0));
QDateTime minutesLater(int minutes) { return morning.addSecs(60 * minutes); }
const QDateTime longAgo(QDate(1980, 1, 1), QTime(0, 0));

std::vector<LibraryMediaEntry> scan(const QString& folder) {
  return scanMediaLibrary(folder, [] { return false; });
}

// A save folder with every kind of media file, their sidecars, day folders,
// things that must not be listed and links that must not be followed.
class MediaLibraryScan : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    saveFolder = root() + u"/Solvane"_s;
    // Reachable only through links from the save folder, so none of its files may be listed.
    const QString outside = root() + u"/outside"_s;
    writeMediaFile(outside + u"/out.mp4"_s);
    writeMediaFile(outside + u"/more/out.png"_s);

    writeMediaFile(file(u"clip.mp4"_s), 1048576, minutesLater(60));
    writeMediaFile(file(u"clip.srt"_s));
    writeMediaFile(file(u"2025-03-04/day.mp4"_s), 2000, minutesLater(50));
    writeMediaFile(file(u"anim.gif"_s), 300, minutesLater(50));
    writeMediaFile(file(u"2025-03-04/deep/deeper/lecture.part1.M4V"_s), 10, minutesLater(40));
    writeMediaFile(file(u"a.MOV"_s), 1536, minutesLater(30));
    writeMediaFile(file(u"a.srt"_s));
    writeMediaFile(file(u"a.txt"_s));
    // An empty file is still listed; talk.txt marks its transcript, while talk.md is neither
    // listed nor a sidecar.
    writeMediaFile(file(u"talk.m4a"_s), 0, minutesLater(20));
    writeMediaFile(file(u"talk.txt"_s));
    writeMediaFile(file(u"talk.md"_s));
    writeMediaFile(file(u"photo.JPEG"_s), 5, minutesLater(10));
    writeMediaFile(file(u"shot.png"_s), 6, minutesLater(10));
    writeMediaFile(file(u"still.jpg"_s), 7, minutesLater(5));
    // A folder named like a video is walked, not listed, so only the gif inside shows.
    writeMediaFile(file(u"folder.mp4/inner.gif"_s), 8, minutesLater(1));
    // Dated 1980 so it sorts last.
    writeMediaFile(file(u"old.png"_s), 9, longAgo);

    // None of these is listed: webm has no category, README no extension, and names starting with
    // a dot are skipped, folders included.
    writeMediaFile(file(u"clip.webm"_s));
    writeMediaFile(file(u"README"_s));
    writeMediaFile(file(u".hidden.mp4"_s));
    writeMediaFile(file(u".cache/inside.mp4"_s));
    // A named pipe with a media extension must not be listed.
    ASSERT_EQ(::mkfifo(file(u"pipe.mp4"_s).toLocal8Bit().constData(), 0600), 0);
    // A link back to the save folder would make the walk loop if links were followed.
    ASSERT_TRUE(QFile::link(saveFolder, file(u"loop"_s)));
    ASSERT_TRUE(QFile::link(outside + u"/out.mp4"_s, file(u"linked.mp4"_s)));
    ASSERT_TRUE(QFile::link(outside, file(u"outsideDir"_s)));
    // Points at a file that does not exist.
    ASSERT_TRUE(QFile::link(file(u"gone.mp4"_s), file(u"dangling.mp4"_s)));
  }

  QString file(const QString& relativePath) const { return saveFolder + u'/' + relativePath; }

  QString saveFolder;
};

struct Expected {
  QString relativePath;
  Category category;
  qint64 size;
  QDateTime modified;
  bool srt, txt;
};

// Newest first; day.mp4 and anim.gif, and photo.JPEG and shot.png, share a
// date and keep walk order: by name, a folder's contents right after it.
const Expected expectedListing[] = {
    {u"clip.mp4"_s, Category::video, 1048576, minutesLater(60), true, false},
    {u"2025-03-04/day.mp4"_s, Category::video, 2000, minutesLater(50), false, false},
    {u"anim.gif"_s, Category::gif, 300, minutesLater(50), false, false},
    {u"2025-03-04/deep/deeper/lecture.part1.M4V"_s, Category::video, 10, minutesLater(40), false, false},
    {u"a.MOV"_s, Category::video, 1536, minutesLater(30), true, true},
    {u"talk.m4a"_s, Category::audio, 0, minutesLater(20), false, true},
    {u"photo.JPEG"_s, Category::image, 5, minutesLater(10), false, false},
    {u"shot.png"_s, Category::image, 6, minutesLater(10), false, false},
    {u"still.jpg"_s, Category::image, 7, minutesLater(5), false, false},
    {u"folder.mp4/inner.gif"_s, Category::gif, 8, minutesLater(1), false, false},
    {u"old.png"_s, Category::image, 9, longAgo, false, false},
};

// Paths are built on the folder as passed, so a scan through a link must report paths under the
// link; the size is asserted first so the loop never reads past the shorter list.
void expectListing(const std::vector<LibraryMediaEntry>& entries, const QString& folder) {
  ASSERT_EQ(entries.size(), std::size(expectedListing));
  for (size_t i = 0; i < entries.size(); ++i) {
    const Expected& row = expectedListing[i];
    const QString path = folder + u'/' + row.relativePath;
    const LibraryMediaEntry expected{path, QUrl::fromLocalFile(path), row.category, row.size,
                                     row.modified, row.srt, row.txt};
    EXPECT_EQ(entries[i], expected) << i << ": " << entries[i].id.toStdString() << " instead of "
                                    << row.relativePath.toStdString();
  }
}

}  // namespace

TEST_F(MediaLibraryScan, listsEveryMediaFileBelowTheFolderNewestFirst) {
  expectListing(scan(saveFolder), saveFolder);
}

TEST_F(MediaLibraryScan, walkOrderIsTheSameOnEveryScan) {
  EXPECT_EQ(scan(saveFolder), scan(saveFolder));
}

// Index 5 is talk.m4a; equal lengths keep that index on the same file in both scans.
TEST_F(MediaLibraryScan, aSubtitleWrittenLaterShowsOnlyInTheNextScan) {
  const auto before = scan(saveFolder);
  writeMediaFile(file(u"talk.srt"_s));
  const auto after = scan(saveFolder);
  ASSERT_EQ(before.size(), after.size());
  EXPECT_EQ(before[5].id, file(u"talk.m4a"_s));
  EXPECT_FALSE(before[5].hasSRTSubtitle);
  EXPECT_TRUE(after[5].hasSRTSubtitle);
  EXPECT_NE(before, after);
}

TEST_F(MediaLibraryScan, aSaveFolderReachedThroughALinkIsWalked) {
  const QString link = root() + u"/SolvaneLink"_s;
  ASSERT_TRUE(QFile::link(saveFolder, link));
  expectListing(scan(link), link);
}

TEST_F(MediaLibraryScan, aTrailingSlashDoesNotChangeThePaths) {
  expectListing(scan(saveFolder + u'/'), saveFolder);
}

// A path to a file lists as nothing, like a missing folder.
TEST_F(MediaLibraryScan, aFolderThatCannotBeWalkedListsAsEmpty) {
  EXPECT_TRUE(scan(root() + u"/missing"_s).empty());
  EXPECT_TRUE(scan(file(u"clip.mp4"_s)).empty());
  // An empty path must not fall back to the working folder.
  const QString workingFolder = QDir::currentPath();
  // With the save folder as working folder, a fallback would give a full listing; the folder is
  // restored after the EXPECT, so a failure still puts it back.
  ASSERT_TRUE(QDir::setCurrent(saveFolder));
  EXPECT_TRUE(scan(u""_s).empty());
  QDir::setCurrent(workingFolder);
}

TEST_F(MediaLibraryScan, aScanCancelledHalfwayGivesNothing) {
  int asked = 0;
  // Cancelled on entering the first subfolder, after the top folder's files.
  EXPECT_TRUE(scanMediaLibrary(saveFolder, [&asked] { return ++asked > 1; }).empty());
  // Two questions show the scan stopped asking once told to cancel.
  EXPECT_EQ(asked, 2);
}
