/*
 * Exercises writing a subtitle file and a transcript file as a pair in a temporary folder. Each
 * test seeds the folder with old files or with a folder in the way, then calls write with a path
 * and text for each file. It then checks the returned error, the bytes on disk and the exact list
 * of entries, so a leftover temporary file would show. The pinned rule is that when either file
 * cannot be put in place, old files stay and no new file is left alone.
 */
#include "ai/subtitles/SubtitleFilePair.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Fixture owning a fresh temporary folder per test; every helper resolves names inside it.
class SubtitleFilePairTest : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return dir_.filePath(name); }

  void put(const QString& name, const QByteArray& bytes) const {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  QByteArray contents(const QString& name) const {
    QFile file(path(name));
    // A missing or unreadable file reads as a marker, so a comparison shows that case instead of
    // matching empty contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

  QStringList entries() const {
    // Hidden entries are listed too, so leftover dot-named temporary files would be caught.
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  QTemporaryDir dir_;
};

}  // namespace

TEST_F(SubtitleFilePairTest, writesBothAsUtf8AndReplacesAnOldPair) {
  put(u"clip.srt"_s, "old subtitles");
  put(u"clip.txt"_s, "old transcript");
  // write returns an optional error that is empty on success.
  const auto error =
      SubtitleFilePair::write({path(u"clip.srt"_s), u"1\n자막\n"_s}, {path(u"clip.txt"_s), u"기록 ✓\n"_s});
  EXPECT_FALSE(error) << error->message.toStdString();
  // The bytes are compared exactly, so a byte-order mark would fail the check.
  EXPECT_EQ(contents(u"clip.srt"_s), u"1\n자막\n"_s.toUtf8());  // no byte-order mark
  EXPECT_EQ(contents(u"clip.txt"_s), u"기록 ✓\n"_s.toUtf8());
  EXPECT_EQ(entries(), (QStringList{u"clip.srt"_s, u"clip.txt"_s}));
  // As any new file: readable by others under the usual mask.
  EXPECT_TRUE(QFile::permissions(path(u"clip.txt"_s)) & QFile::ReadOther);
}

TEST_F(SubtitleFilePairTest, aTranscriptThatCannotBePutInPlaceKeepsTheOldSubtitles) {
  put(u"clip.srt"_s, "old subtitles");
  // A folder at the transcript path makes that replacement fail while the subtitles themselves
  // could be written.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(u"clip.txt"_s));  // a folder where the transcript should go
  const auto error = SubtitleFilePair::write({path(u"clip.srt"_s), u"new"_s}, {path(u"clip.txt"_s), u"new"_s});
  ASSERT_TRUE(error);
  EXPECT_EQ(error->domain, u"BrivoraFile"_s);
  EXPECT_TRUE(error->message.contains(path(u"clip.txt"_s))) << error->message.toStdString();
  EXPECT_EQ(contents(u"clip.srt"_s), "old subtitles");
  EXPECT_EQ(entries(), (QStringList{u"clip.srt"_s, u"clip.txt"_s}));
}

TEST_F(SubtitleFilePairTest, aTranscriptThatCannotBePutInPlaceLeavesNoLoneSubtitles) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir(u"clip.txt"_s));
  // With no old subtitles, the failure must not leave a new .srt behind; only the blocking folder
  // remains.
  EXPECT_TRUE(SubtitleFilePair::write({path(u"clip.srt"_s), u"new"_s}, {path(u"clip.txt"_s), u"new"_s}));
  EXPECT_EQ(entries(), (QStringList{u"clip.txt"_s}));
}

TEST_F(SubtitleFilePairTest, subtitlesThatCannotBePutInPlaceLeaveTheOldTranscript) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir(u"clip.srt"_s));
  put(u"clip.txt"_s, "old transcript");
  EXPECT_TRUE(SubtitleFilePair::write({path(u"clip.srt"_s), u"new"_s}, {path(u"clip.txt"_s), u"new"_s}));
  EXPECT_EQ(contents(u"clip.txt"_s), "old transcript");
  EXPECT_EQ(entries(), (QStringList{u"clip.srt"_s, u"clip.txt"_s}));
}

TEST_F(SubtitleFilePairTest, aMissingFolderIsAnError) {
  const QString gone = path(u"gone/clip.srt"_s);
  // A parent folder that does not exist is an error, and nothing at all is created in the
  // temporary folder.
  EXPECT_TRUE(SubtitleFilePair::write({gone, u"a"_s}, {path(u"gone/clip.txt"_s), u"b"_s}));
  EXPECT_TRUE(entries().isEmpty());
}

TEST(SubtitleFilePair, namesBesideTheRecording) {
  // pathBeside swaps only the last extension, whatever its letter case, and keeps the folder,
  // spaces and earlier dots.
  EXPECT_EQ(SubtitleFilePair::pathBeside(u"/v/Lecture 1.mp4"_s, u"srt"_s), u"/v/Lecture 1.srt"_s);
  EXPECT_EQ(SubtitleFilePair::pathBeside(u"/v/a.b.M4A"_s, u"txt"_s), u"/v/a.b.txt"_s);
}
