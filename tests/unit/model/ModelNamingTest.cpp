// The model's naming methods: its settings go in, the sequence number it is
// handed back is stored, and a folder that cannot be made gives no path.
#include "SaveFolderModelTest.h"

#include "core/SettingsStore.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ModelNaming : public SaveFolderModelTest {
 protected:
  // Creates an empty file in the save folder so its name counts as taken.
  void touch(const QString& name) {
    QFile file(QDir(saveFolder).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  static long long storedSequenceNumber() {
    // Reads the counter the model persists in the shared settings store.
    return SettingsStore::shared().integerValue(u"Brivora.nextSequenceNumber"_s);
  }
};

// The prefix is trimmed, its slash and colon become dashes and the trailing .MOV is dropped,
// giving My-Talk-1; with _001 and _002 taken the path uses 003, and both the model and the store
// then hold 4.
TEST_F(ModelNaming, aSequenceNameStoresTheNextNumber) {
  auto& model = buildModel();
  model.setFileNamingPattern(FileNamingPattern::prefixSeqOnly);
  model.setFileNamePrefix(u"  My/Talk:1.MOV "_s);
  model.setVideoFileFormat(VideoFileFormat::m4a);
  model.setNextSequenceNumber(1);
  touch(u"My-Talk-1_001.m4a"_s);
  touch(u"My-Talk-1_002.m4a"_s);

  EXPECT_EQ(model.makeOutputVideoPath(std::nullopt, false), saveFolder + u"/My-Talk-1_003.m4a"_s);
  EXPECT_EQ(model.nextSequenceNumber(), 4);
  EXPECT_EQ(storedSequenceNumber(), 4);
  EXPECT_EQ(model.sanitizedPrefix(), u"My-Talk-1"_s);
}

// Neither an AI clip name, which shows clip number 3 as two digits, nor a screenshot name reads
// the sequence: no change signal fires and 7 stays.
TEST_F(ModelNaming, aNameWithoutSequenceLeavesTheNumberAlone) {
  auto& model = buildModel();
  model.setNextSequenceNumber(7);
  int numberWrites = 0;
  QObject::connect(&model, &AppViewModel::nextSequenceNumberChanged, [&] { ++numberWrites; });
  model.setAiClipSequenceNumber(3);

  const QString clip = model.makeOutputVideoPath(std::nullopt, true);
  const QString shot = model.makeOutputScreenshotPath();

  EXPECT_TRUE(QFileInfo(clip).fileName().startsWith(u"수업녹화_AI자동03회차_"_s)) << clip.toStdString();
  EXPECT_TRUE(QFileInfo(shot).fileName().startsWith(u"수업녹화_캡처_"_s)) << shot.toStdString();
  EXPECT_EQ(numberWrites, 0);
  EXPECT_EQ(model.nextSequenceNumber(), 7);
}

TEST_F(ModelNaming, aFolderThatCannotBeMadeGivesNoPathAndSaysWhy) {
  auto& model = buildModel();
  // A file at the save folder's path makes the folder impossible to create, so every path request
  // returns an empty string, the counter keeps 5 and one toast names the path.
  touch(u"blocker"_s);
  model.setSaveDirectoryPath(QDir(saveFolder).filePath(u"blocker"_s));
  model.setFileNamingPattern(FileNamingPattern::prefixDateSeq);
  model.setNextSequenceNumber(5);

  EXPECT_EQ(model.makeOutputVideoPath(std::nullopt, false), QString());
  EXPECT_EQ(model.nextSequenceNumber(), 5);
  ASSERT_EQ(toasts().size(), 1);
  EXPECT_TRUE(toasts()[0].contains(u"blocker"_s)) << toasts()[0].toStdString();
  EXPECT_EQ(model.makeOutputScreenshotPath(), QString());
  EXPECT_EQ(model.resolvedTargetFolderPath(QDateTime::currentDateTime(), true), QString());
}

TEST_F(ModelNaming, theDayFolderIsMadeOnlyWhenAskedFor) {
  auto& model = buildModel();
  model.setUseDateSubfolder(true);
  const QDateTime moment(QDate(2025, 3, 4), QTime(23, 59, 59));
  const QString day = saveFolder + u"/2025-03-04"_s;

  // Without the create flag the day path is only computed; one second before midnight still gives
  // that day's folder.
  EXPECT_EQ(model.resolvedTargetFolderPath(moment, false), day);
  EXPECT_FALSE(QFileInfo::exists(day));
  EXPECT_EQ(model.resolvedTargetFolderPath(moment, true), day);
  EXPECT_TRUE(QFileInfo(day).isDir());
}

// Examples show the folder as Recordings/, the sequence 12 as 012 and a fixed 10-30-00 time,
// consume no number and write no file.
TEST_F(ModelNaming, examplesFollowTheSettingsAndTouchNothing) {
  auto& model = buildModel();
  model.setFileNamingPattern(FileNamingPattern::prefixSeqOnly);
  model.setNextSequenceNumber(12);
  model.setImageFileFormat(ImageFileFormat::jpg);
  const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);

  EXPECT_EQ(model.previewVideoFilenameExample(), u"Recordings/수업녹화_012.mp4"_s);
  model.setUseDateSubfolder(true);
  EXPECT_EQ(model.previewScreenshotFilenameExample(), u"Recordings/"_s + today + u"/수업녹화_캡처_"_s + today + u"_10-30-00.jpg"_s);
  EXPECT_EQ(model.nextSequenceNumber(), 12);
  EXPECT_EQ(savedFiles(), QStringList());
}

TEST_F(ModelNaming, resetStartsTheSequenceAgainAndSaysSo) {
  auto& model = buildModel();
  model.setNextSequenceNumber(42);

  // Resetting stores 1 in the model and the settings store and raises one toast.
  model.resetSequenceNumber();

  EXPECT_EQ(model.nextSequenceNumber(), 1);
  EXPECT_EQ(storedSequenceNumber(), 1);
  EXPECT_EQ(toasts(), QStringList{u"자동 파일 순번이 1번으로 초기화되었습니다."_s});
}

}  // namespace
