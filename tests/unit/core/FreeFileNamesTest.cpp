/*
 * Checks how finished files are moved to, or named by, the first unused name in a folder. The bare
 * name comes first, then numbered copies from 2, either as name_(n).ext or, with spaced numbering,
 * as name n.ext. A name counts as taken even when it is only a link whose target is missing. A
 * move that cannot happen returns nullopt and leaves the source in place. The fixture gives each
 * test an empty out folder under its own isolated root.
 */
#include "core/FreeFileNames.h"

#include "IsolatedEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class FreeFileNamesTest : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    ASSERT_TRUE(QDir(root()).mkpath(u"out"_s));
  }
  QString folder() const { return root() + u"/out"_s; }

  static void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  static QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

}  // namespace

TEST_F(FreeFileNamesTest, aMovedFilePassesOverAFileAndABrokenLinkAndReplacesNeither) {
  write(folder() + u"/clip.gif"_s, "older");
  // A link to a file that does not exist takes the clip_(2).gif name, so the move must skip it as
  // well as clip.gif.
  ASSERT_TRUE(QFile::link(root() + u"/nowhere.gif"_s, folder() + u"/clip_(2).gif"_s));
  const QString finished = folder() + u"/.part"_s;
  write(finished, "new");

  EXPECT_EQ(FreeFileNames::moveToFirstFreeCopy(finished, folder(), u"clip"_s, u"gif"_s),
            folder() + u"/clip_(3).gif"_s);
  EXPECT_EQ(contents(folder() + u"/clip_(3).gif"_s), "new");
  EXPECT_EQ(contents(folder() + u"/clip.gif"_s), "older");
  EXPECT_FALSE(QFile::exists(finished));
  // Passing over the broken link must not create its target.
  EXPECT_FALSE(QFile::exists(root() + u"/nowhere.gif"_s));
}

TEST_F(FreeFileNamesTest, spacedNumbersFollowTheBaseName) {
  write(folder() + u"/Talk_Trim_093015.mov"_s, "older");
  write(folder() + u"/Talk_Trim_093015 2.mov"_s, "second");
  const QString finished = folder() + u"/.part"_s;
  write(finished, "new");

  EXPECT_EQ(FreeFileNames::moveToFirstFreeCopy(finished, folder(), u"Talk_Trim_093015"_s, u"mov"_s,
                                               FreeFileNames::Numbering::spaced),
            folder() + u"/Talk_Trim_093015 3.mov"_s);
  EXPECT_EQ(contents(folder() + u"/Talk_Trim_093015 3.mov"_s), "new");
  EXPECT_EQ(contents(folder() + u"/Talk_Trim_093015.mov"_s), "older");
  EXPECT_EQ(contents(folder() + u"/Talk_Trim_093015 2.mov"_s), "second");
}

TEST_F(FreeFileNamesTest, aFileThatCannotBeMovedStaysWhereItWas) {
  const QString finished = folder() + u"/.part"_s;
  write(finished, "new");
  // The destination folder does not exist, so the move fails and reports nothing.
  EXPECT_EQ(FreeFileNames::moveToFirstFreeCopy(finished, root() + u"/missing"_s, u"clip"_s, u"gif"_s), std::nullopt);
  EXPECT_EQ(contents(finished), "new");
}

TEST_F(FreeFileNamesTest, theFirstFreeCopyCountsFromTwo) {
  EXPECT_EQ(FreeFileNames::firstFreeCopy(folder(), u"a"_s, u"png"_s), folder() + u"/a.png"_s);
  write(folder() + u"/a.png"_s, "1");
  write(folder() + u"/a_(2).png"_s, "2");
  EXPECT_EQ(FreeFileNames::firstFreeCopy(folder(), u"a"_s, u"png"_s), folder() + u"/a_(3).png"_s);
}
