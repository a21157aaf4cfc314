/*
 * Checks how a save path is made from naming settings, a recording trigger and a moment: the save
 * folder, with an optional day subfolder, is resolved and created on disk, then a file name is
 * built from the cleaned prefix, date, sequence number, slot title and time span or clip number
 * according to the pattern. When that name is occupied a copy suffix or the next free sequence
 * number is used instead, and the result reports the number to store for the next recording. Every
 * test runs under the isolated environment's root, and the path functions return either a
 * destination or an error that the fixture's helpers unwrap.
 */
#include "model/OutputFileNaming.h"
#include "model/ScheduleSlotFixture.h"

#include "core/Localization.h"

#include "IsolatedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace OutputFileNaming;

namespace {

// One fixed moment shared by every test, so the date and the 09-05-30 time stamp in the expected
// names never depend on the clock.
const QDateTime moment(QDate(2025, 3, 4), QTime(9, 5, 30));

// A trigger with no slot, used for recordings started by hand.
RecordingTrigger byHand() { return {}; }
// The clip number is fixed at 1 here; the slot rows show that a slot decides the name whatever the
// other fields hold.
RecordingTrigger bySlot(const ScheduleSlot& s, bool isAITriggered = false) { return {s, isAITriggered, 1}; }
// No slot, with the flag set and the given clip number, as for recordings started by sound.
RecordingTrigger bySound(int clip) { return {std::nullopt, true, clip}; }

class OutputFileNamingTest : public IsolatedEnvironment {
 protected:
  QString saveFolder() const { return root() + u"/Videos/Solvane"_s; }

  // The prefix is always the default one, so names in the rows differ only by pattern, number,
  // trigger and format.
  NamingSettings settings(FileNamingPattern pattern, int next = 1, bool useDateSubfolder = false) const {
    return {saveFolder(), useDateSubfolder, u"수업녹화"_s, pattern, next};
  }

  // Parent folders are made first, so a path nested in a day folder can be touched before the
  // naming code has created that folder.
  static void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  }
  void touchInSaveFolder(const QStringList& names) const {
    for (const QString& name : names) touch(saveFolder() + u'/' + name);
  }

  // On an unexpected error the failure is recorded and an empty destination is returned, so the
  // test keeps running and its later comparisons fail with readable values.
  static OutputDestination destination(const std::variant<OutputDestination, AppError>& result) {
    if (const auto* error = std::get_if<AppError>(&result)) {
      ADD_FAILURE() << "unexpected error: " << error->message.toStdString();
      return {};
    }
    return std::get<OutputDestination>(result);
  }
  // The counterpart of destination for rows that must fail; a path returned instead is printed in
  // the failure.
  static AppError error(const std::variant<OutputDestination, AppError>& result) {
    if (!std::holds_alternative<AppError>(result)) {
      ADD_FAILURE() << "expected an error, got " << std::get<OutputDestination>(result).filePath.toStdString();
      return {};
    }
    return std::get<AppError>(result);
  }
};

}  // namespace

// The folder is emptied before each row, so each name is the plain one with no copy suffix. The
// number is padded to three digits alone and to two after the date (7 gives 007 and 07), wider
// numbers such as 123 stay whole, and a stored next number is reported only when the name used
// one.
TEST_F(OutputFileNamingTest, namesEachKindOfRecordingInAnEmptyFolder) {
  struct Row {
    const char* what;
    FileNamingPattern pattern;
    int next;
    RecordingTrigger trigger;
    VideoFileFormat format;
    QString name;
    std::optional<int> storedNext;
  };
  using enum FileNamingPattern;
  const ScheduleSlot first = slot(u"1교시"_s, 9, 0, 9, 50);
  const Row rows[] = {
      {"date and time", prefixDateTime, 7, byHand(), VideoFileFormat::mp4, u"수업녹화_2025-03-04_09-05-30.mp4"_s, {}},
      {"date and number", prefixDateSeq, 7, byHand(), VideoFileFormat::mp4, u"수업녹화_2025-03-04_07.mp4"_s, 8},
      {"date first", dateSlotPrefix, 7, byHand(), VideoFileFormat::mp4, u"2025-03-04_07회차_수업녹화.mp4"_s, 8},
      {"number only", prefixSeqOnly, 7, byHand(), VideoFileFormat::mp4, u"수업녹화_007.mp4"_s, 8},
      {"number past two digits", prefixDateSeq, 123, byHand(), VideoFileFormat::mov, u"수업녹화_2025-03-04_123.mov"_s,
       124},
      {"slot", prefixDateTime, 7, bySlot(first), VideoFileFormat::mp4, u"수업녹화_2025-03-04_1교시_0900-0950.mp4"_s, {}},
      {"slot, number pattern", prefixSeqOnly, 7, bySlot(first), VideoFileFormat::mp4,
       u"수업녹화_2025-03-04_1교시_0900-0950.mp4"_s, {}},
      {"slot, date first", dateSlotPrefix, 7, bySlot(first), VideoFileFormat::mp4,
       u"2025-03-04_1교시_수업녹화_0900-0950.mp4"_s, {}},
      {"slot wins over sound", prefixDateTime, 7, bySlot(first, true), VideoFileFormat::mp4, u"수업녹화_2025-03-04_1교시_0900-0950.mp4"_s, {}},
      {"slot title with separators", prefixDateTime, 7, bySlot(slot(u" 3/4:수학 "_s, 13, 5, 13, 55)),
       VideoFileFormat::mp4, u"수업녹화_2025-03-04_3-4-수학_1305-1355.mp4"_s, {}},
      {"blank slot title", prefixDateTime, 7, bySlot(slot(u"  "_s, 9, 0, 9, 50)), VideoFileFormat::mp4,
       u"수업녹화_2025-03-04_예약녹화_0900-0950.mp4"_s, {}},
      {"sound clip", prefixDateTime, 7, bySound(3), VideoFileFormat::mp4,
       u"수업녹화_AI자동03회차_2025-03-04_09-05-30.mp4"_s, {}},
      {"sound clip, number pattern", prefixSeqOnly, 7, bySound(12), VideoFileFormat::mp4,
       u"수업녹화_AI자동12회차_2025-03-04_09-05-30.mp4"_s, {}},
      {"sound clip, date first", dateSlotPrefix, 7, bySound(3), VideoFileFormat::mp4,
       u"2025-03-04_AI자동03회차_수업녹화_09-05-30.mp4"_s, {}},
      {"audio only", prefixDateTime, 7, byHand(), VideoFileFormat::m4a, u"수업녹화_2025-03-04_09-05-30.m4a"_s, {}},
      {"audio only, number", prefixSeqOnly, 7, byHand(), VideoFileFormat::m4a, u"수업녹화_007.m4a"_s, 8},
      {"m4v", dateSlotPrefix, 1, byHand(), VideoFileFormat::m4v, u"2025-03-04_01회차_수업녹화.m4v"_s, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Removing the folder also checks that the path function creates it again, as the isDir check
    // below expects.
    QDir(saveFolder()).removeRecursively();
    const OutputDestination made =
        destination(makeOutputVideoPath(settings(row.pattern, row.next), row.format, row.trigger, moment));
    EXPECT_EQ(made.filePath, saveFolder() + u'/' + row.name);
    EXPECT_EQ(made.folder, saveFolder());
    EXPECT_TRUE(QFileInfo(made.folder).isDir());
    EXPECT_EQ(made.nextSequenceNumber, row.storedNext);
  }
}

// A taken name gets "_(n)" with the smallest free n from 2: with the plain name and (3) present,
// (2) is used. Only the same extension counts as taken, and the date-time pattern never reports a
// next number.
TEST_F(OutputFileNamingTest, takenNamesGetTheFirstFreeCopyNumber) {
  const ScheduleSlot first = slot(u"1교시"_s, 9, 0, 9, 50);
  struct Row {
    const char* what;
    RecordingTrigger trigger;
    QStringList present;
    QString name;
  };
  const Row rows[] = {
      {"second file of the second", byHand(), {u"수업녹화_2025-03-04_09-05-30.mp4"_s},
       u"수업녹화_2025-03-04_09-05-30_(2).mp4"_s},
      {"third file of the second", byHand(),
       {u"수업녹화_2025-03-04_09-05-30.mp4"_s, u"수업녹화_2025-03-04_09-05-30_(2).mp4"_s},
       u"수업녹화_2025-03-04_09-05-30_(3).mp4"_s},
      {"a gap is reused", byHand(),
       {u"수업녹화_2025-03-04_09-05-30.mp4"_s, u"수업녹화_2025-03-04_09-05-30_(3).mp4"_s},
       u"수업녹화_2025-03-04_09-05-30_(2).mp4"_s},
      {"another format does not collide", byHand(), {u"수업녹화_2025-03-04_09-05-30.mov"_s},
       u"수업녹화_2025-03-04_09-05-30.mp4"_s},
      {"slot recorded twice", bySlot(first), {u"수업녹화_2025-03-04_1교시_0900-0950.mp4"_s},
       u"수업녹화_2025-03-04_1교시_0900-0950_(2).mp4"_s},
      {"sound clip number reused", bySound(3), {u"수업녹화_AI자동03회차_2025-03-04_09-05-30.mp4"_s},
       u"수업녹화_AI자동03회차_2025-03-04_09-05-30_(2).mp4"_s},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    QDir(saveFolder()).removeRecursively();
    touchInSaveFolder(row.present);
    const OutputDestination made = destination(
        makeOutputVideoPath(settings(FileNamingPattern::prefixDateTime), VideoFileFormat::mp4, row.trigger, moment));
    EXPECT_EQ(made.filePath, saveFolder() + u'/' + row.name);
    EXPECT_FALSE(made.nextSequenceNumber);
  }
}

// The sequence starts at the stored number and moves up past taken names, and the reported next
// number is one past the number used, not past the highest file present: starting at 3 with 004
// present gives 003 and stores 4. A stored number below one is raised to one first.
TEST_F(OutputFileNamingTest, sequenceNamesSkipTakenNumbersAndAdvanceTheStoredNumber) {
  using enum FileNamingPattern;
  struct Row {
    const char* what;
    FileNamingPattern pattern;
    int next;
    QStringList present;
    QString name;
    int storedNext;
  };
  const Row rows[] = {
      {"two taken", prefixSeqOnly, 1, {u"수업녹화_001.mp4"_s, u"수업녹화_002.mp4"_s}, u"수업녹화_003.mp4"_s, 4},
      {"a hole below the number is not reused", prefixSeqOnly, 3, {u"수업녹화_004.mp4"_s}, u"수업녹화_003.mp4"_s, 4},
      {"date and number", prefixDateSeq, 7, {u"수업녹화_2025-03-04_07.mp4"_s}, u"수업녹화_2025-03-04_08.mp4"_s, 9},
      {"date first", dateSlotPrefix, 9, {u"2025-03-04_09회차_수업녹화.mp4"_s}, u"2025-03-04_10회차_수업녹화.mp4"_s,
       11},
      {"after a reset", prefixSeqOnly, firstSequenceNumber,
       {u"수업녹화_001.mp4"_s, u"수업녹화_002.mp4"_s, u"수업녹화_003.mp4"_s}, u"수업녹화_004.mp4"_s, 5},
      {"only the same extension collides", prefixSeqOnly, 1, {u"수업녹화_001.m4a"_s}, u"수업녹화_001.mp4"_s, 2},
      {"a number below one starts at one", prefixSeqOnly, 0, {}, u"수업녹화_001.mp4"_s, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    QDir(saveFolder()).removeRecursively();
    touchInSaveFolder(row.present);
    const OutputDestination made =
        destination(makeOutputVideoPath(settings(row.pattern, row.next), VideoFileFormat::mp4, byHand(), moment));
    EXPECT_EQ(made.filePath, saveFolder() + u'/' + row.name);
    EXPECT_EQ(made.nextSequenceNumber, row.storedNext);
  }
}

// With day folders the number is not reset for a new day: 002 is used in the first day folder, and
// feeding back the stored 3 gives 003 in the next day's empty folder.
TEST_F(OutputFileNamingTest, theSequenceCarriesOverToTheNextDaysFolder) {
  const NamingSettings today = settings(FileNamingPattern::prefixSeqOnly, 1, true);
  touch(saveFolder() + u"/2025-03-04/수업녹화_001.mp4"_s);
  const OutputDestination first = destination(makeOutputVideoPath(today, VideoFileFormat::mp4, byHand(), moment));
  ASSERT_EQ(first.filePath, saveFolder() + u"/2025-03-04/수업녹화_002.mp4"_s);
  ASSERT_EQ(first.nextSequenceNumber, 3);

  NamingSettings tomorrow = today;
  // The caller stores the reported number; the test copies it into the settings the same way
  // before the next day's call.
  tomorrow.nextSequenceNumber = *first.nextSequenceNumber;
  const OutputDestination next =
      destination(makeOutputVideoPath(tomorrow, VideoFileFormat::mp4, byHand(), moment.addDays(1)));
  EXPECT_EQ(next.filePath, saveFolder() + u"/2025-03-05/수업녹화_003.mp4"_s);
  EXPECT_EQ(next.nextSequenceNumber, 4);
}

// One second before and one second after midnight fall in different day folders, and each name
// carries the same date as its folder because both come from the one moment passed in.
TEST_F(OutputFileNamingTest, dayFolderAndDateInTheNameComeFromTheSameMoment) {
  const NamingSettings withDayFolders = settings(FileNamingPattern::prefixDateTime, 1, true);
  const QDateTime lastSecond(QDate(2025, 3, 4), QTime(23, 59, 59));
  const QDateTime afterMidnight(QDate(2025, 3, 5), QTime(0, 0, 1));
  const OutputDestination late =
      destination(makeOutputVideoPath(withDayFolders, VideoFileFormat::mp4, byHand(), lastSecond));
  const OutputDestination early =
      destination(makeOutputVideoPath(withDayFolders, VideoFileFormat::mp4, byHand(), afterMidnight));
  EXPECT_EQ(late.filePath, saveFolder() + u"/2025-03-04/수업녹화_2025-03-04_23-59-59.mp4"_s);
  EXPECT_EQ(early.filePath, saveFolder() + u"/2025-03-05/수업녹화_2025-03-05_00-00-01.mp4"_s);
  EXPECT_TRUE(QFileInfo(late.folder).isDir());
  EXPECT_TRUE(QFileInfo(early.folder).isDir());
}

// Screenshots take the capture time stamp whatever the pattern, never report a next number, get
// copy numbers when taken, and collide only with the same image extension.
TEST_F(OutputFileNamingTest, screenshotsUseTheCaptureStampAndCopyNumbers) {
  const NamingSettings naming = settings(FileNamingPattern::prefixSeqOnly, 5);
  const OutputDestination png = destination(makeOutputScreenshotPath(naming, ImageFileFormat::png, moment));
  EXPECT_EQ(png.filePath, saveFolder() + u"/수업녹화_캡처_2025-03-04_09-05-30.png"_s);
  EXPECT_FALSE(png.nextSequenceNumber);

  touch(png.filePath);
  EXPECT_EQ(destination(makeOutputScreenshotPath(naming, ImageFileFormat::png, moment)).filePath,
            saveFolder() + u"/수업녹화_캡처_2025-03-04_09-05-30_(2).png"_s);
  EXPECT_EQ(destination(makeOutputScreenshotPath(naming, ImageFileFormat::jpg, moment)).filePath,
            saveFolder() + u"/수업녹화_캡처_2025-03-04_09-05-30.jpg"_s);

  const NamingSettings withDayFolders = settings(FileNamingPattern::prefixDateTime, 1, true);
  EXPECT_EQ(destination(makeOutputScreenshotPath(withDayFolders, ImageFileFormat::png, moment)).filePath,
            saveFolder() + u"/2025-03-04/수업녹화_캡처_2025-03-04_09-05-30.png"_s);
}

// Separators, control characters and line breaks become dashes, surrounding space and leading dots
// are dropped, and a trailing media or image extension is dropped in any letter case. For example
// "../../etc/passwd" first becomes "..-..-etc-passwd" and then loses its leading dots. A prefix
// that ends up empty falls back to the default prefix.
TEST_F(OutputFileNamingTest, prefixIsCleanedBeforeItGoesIntoNames) {
  const std::pair<QString, QString> rows[] = {
      {u"  My/Talk:1.MOV \n"_s, u"My-Talk-1"_s},
      {u".mp4"_s, u"수업녹화"_s},
      {u"Lecture.mov.MP4"_s, u"Lecture"_s},
      {u"a.jpg.jpeg"_s, u"a.jpg"_s},
      {u"Talk.mp4.mov"_s, u"Talk.mp4"_s},
      {u"Talk .Jpeg"_s, u"Talk"_s},
      {u""_s, u"수업녹화"_s},
      {u" \t\n"_s, u"수업녹화"_s},
      {u"Recording"_s, u"Recording"_s},
      {u"수업 녹화"_s, u"수업 녹화"_s},
      {u"../../etc/passwd"_s, u"-..-etc-passwd"_s},
      {u".hidden"_s, u"hidden"_s},
      {u"..."_s, u"수업녹화"_s},
      {u"a\u0000b\u0007c\nd"_s, u"a-b-c-d"_s},
  };
  for (const auto& [prefix, cleaned] : rows) {
    EXPECT_EQ(sanitizedPrefix(prefix), cleaned) << prefix.toStdString();
  }
}

// 200 three-byte characters plus an emoji make a prefix far beyond the 255-byte limit; the name is
// shortened to fit while keeping its start and its time span and extension, and is cut only
// between whole characters, so no replacement character appears.
TEST_F(OutputFileNamingTest, overlongPrefixAndTitleStillGiveAWritableName) {
  NamingSettings naming = settings(FileNamingPattern::dateSlotPrefix);
  naming.fileNamePrefix = QString(200, u'녹') + u"🎓"_s;
  const ScheduleSlot longSlot = slot(QString(100, u'강'), 9, 0, 9, 50);

  const OutputDestination made = destination(makeOutputVideoPath(naming, VideoFileFormat::m4a, bySlot(longSlot), moment));
  const QString name = QFileInfo(made.filePath).fileName();
  EXPECT_LE(name.toUtf8().size(), 255);
  EXPECT_TRUE(name.startsWith(u"2025-03-04_강강"_s)) << name.toStdString();
  EXPECT_TRUE(name.endsWith(u"_0900-0950.m4a"_s)) << name.toStdString();
  EXPECT_FALSE(name.contains(QChar::ReplacementCharacter));
  QFile file(made.filePath);
  // Opening with NewOnly proves the returned path was free and that the system accepts a name of
  // this length.
  EXPECT_TRUE(file.open(QIODevice::NewOnly)) << file.errorString().toStdString();
}

// A folder with the plain name and dangling links with the (2) and 001 names all count as taken,
// so a check that only looked for existing files would hand back one of those paths.
TEST_F(OutputFileNamingTest, neverReturnsAnOccupiedPath) {
  QDir().mkpath(saveFolder() + u"/수업녹화_2025-03-04_09-05-30.mp4"_s);  // a folder with the plain name
  QFile::link(root() + u"/nowhere/target.mp4"_s, saveFolder() + u"/수업녹화_2025-03-04_09-05-30_(2).mp4"_s);
  QFile::link(root() + u"/nowhere/target.mp4"_s, saveFolder() + u"/수업녹화_001.mp4"_s);

  const OutputDestination timed = destination(
      makeOutputVideoPath(settings(FileNamingPattern::prefixDateTime), VideoFileFormat::mp4, byHand(), moment));
  EXPECT_EQ(timed.filePath, saveFolder() + u"/수업녹화_2025-03-04_09-05-30_(3).mp4"_s);
  const OutputDestination numbered = destination(
      makeOutputVideoPath(settings(FileNamingPattern::prefixSeqOnly), VideoFileFormat::mp4, byHand(), moment));
  EXPECT_EQ(numbered.filePath, saveFolder() + u"/수업녹화_002.mp4"_s);
}

// Each row makes the folder impossible to use: a file in a parent's place, a file where the day
// folder goes, a relative path or no path at all. Video, screenshot and folder resolution must all
// fail, and the screenshot error must equal the video's.
TEST_F(OutputFileNamingTest, aFolderThatCannotBeCreatedIsReported) {
  L10n::setCurrent(AppLanguage::en);
  touch(root() + u"/blocker"_s);
  struct Row {
    const char* what;
    NamingSettings naming;
    QString folder;
  };
  NamingSettings underAFile = settings(FileNamingPattern::prefixSeqOnly, 4);
  underAFile.saveDirectory = root() + u"/blocker/Solvane"_s;
  NamingSettings dayNameTaken = settings(FileNamingPattern::prefixSeqOnly, 4, true);
  touch(saveFolder() + u"/2025-03-04"_s);
  NamingSettings relative = settings(FileNamingPattern::prefixSeqOnly, 4);
  relative.saveDirectory = u"Videos"_s;
  NamingSettings unset = settings(FileNamingPattern::prefixSeqOnly, 4);
  unset.saveDirectory.clear();
  const Row rows[] = {
      {"parent is a file", underAFile, root() + u"/blocker/Solvane"_s},
      {"day folder name taken by a file", dayNameTaken, saveFolder() + u"/2025-03-04"_s},
      {"relative save folder", relative, u"Videos"_s},
      {"no save folder", unset, u""_s},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const AppError video = error(makeOutputVideoPath(row.naming, VideoFileFormat::mp4, byHand(), moment));
    EXPECT_EQ(video.domain, errorDomain);
    EXPECT_EQ(video.code, folderCreationFailedCode);
    // Only the start of the message is fixed, up to the opening parenthesis, because the reason
    // after it comes from the system.
    EXPECT_TRUE(video.message.startsWith(u"Cannot create the save folder: "_s + row.folder + u" ("_s))
        << video.message.toStdString();
    EXPECT_EQ(error(makeOutputScreenshotPath(row.naming, ImageFileFormat::png, moment)), video);
    EXPECT_TRUE(std::holds_alternative<AppError>(resolvedTargetFolder(row.naming, moment)));
  }
}

// A file standing where the folder should be is a reason the naming code words itself, so it
// appears in the current language rather than as the system's text.
TEST_F(OutputFileNamingTest, folderMessageFollowsTheLanguage) {
  NamingSettings underAFile = settings(FileNamingPattern::prefixDateTime);
  touch(root() + u"/blocker"_s);
  underAFile.saveDirectory = root() + u"/blocker/Solvane"_s;
  L10n::setCurrent(AppLanguage::ko);
  const AppError korean = error(makeOutputScreenshotPath(underAFile, ImageFileFormat::png, moment));
  // The system's reason is English: the common ones are said in the language too.
  EXPECT_EQ(korean.message, u"저장 폴더를 만들 수 없습니다: "_s + underAFile.saveDirectory + u" (폴더 자리에 같은 이름의 파일이 있음)"_s);
  L10n::setCurrent(AppLanguage::en);
  const AppError english = error(makeOutputScreenshotPath(underAFile, ImageFileFormat::png, moment));
  EXPECT_EQ(english.message, u"Cannot create the save folder: "_s + underAFile.saveDirectory + u" (a file is in the folder's place)"_s);
}

// The folder is returned as an absolute path and exists afterwards, with a missing day folder
// created along with its parent save folder.
TEST_F(OutputFileNamingTest, resolvedFolderIsCreatedWithItsParents) {
  const auto plain = resolvedTargetFolder(settings(FileNamingPattern::prefixDateTime), moment);
  ASSERT_TRUE(std::holds_alternative<QString>(plain));
  EXPECT_EQ(std::get<QString>(plain), saveFolder());
  EXPECT_TRUE(QFileInfo(saveFolder()).isDir());

  const auto daily = resolvedTargetFolder(settings(FileNamingPattern::prefixDateTime, 1, true), moment);
  ASSERT_TRUE(std::holds_alternative<QString>(daily));
  EXPECT_EQ(std::get<QString>(daily), saveFolder() + u"/2025-03-04"_s);
  EXPECT_TRUE(QFileInfo(saveFolder() + u"/2025-03-04"_s).isDir());
}

// Previews show the path from the save folder's last component onward, ignore a trailing slash on
// the save folder, clean the prefix as real names do, and create no folder, as the final check
// confirms.
TEST_F(OutputFileNamingTest, settingsExamplesFollowThePatternAndTouchNothing) {
  using enum FileNamingPattern;
  struct Row {
    FileNamingPattern pattern;
    bool dayFolder;
    QString video;
  };
  const Row rows[] = {
      {prefixDateTime, false, u"Solvane/수업녹화_2025-03-04_09-05-30.mp4"_s},
      {prefixDateSeq, false, u"Solvane/수업녹화_2025-03-04_07.mp4"_s},
      {dateSlotPrefix, false, u"Solvane/2025-03-04_1교시_수업녹화.mp4"_s},
      {prefixSeqOnly, false, u"Solvane/수업녹화_007.mp4"_s},
      {prefixSeqOnly, true, u"Solvane/2025-03-04/수업녹화_007.mp4"_s},
  };
  for (const Row& row : rows) {
    const NamingSettings naming = settings(row.pattern, 7, row.dayFolder);
    EXPECT_EQ(previewVideoFilenameExample(naming, VideoFileFormat::mp4, moment), row.video);
  }
  NamingSettings cleaned = settings(prefixDateTime, 7, true);
  cleaned.fileNamePrefix = u" Talk.mov "_s;
  cleaned.saveDirectory += u'/';
  EXPECT_EQ(previewScreenshotFilenameExample(cleaned, ImageFileFormat::jpg, moment),
            u"Solvane/2025-03-04/Talk_캡처_2025-03-04_10-30-00.jpg"_s);
  EXPECT_EQ(previewScreenshotFilenameExample(settings(prefixDateSeq), ImageFileFormat::png, moment),
            u"Solvane/수업녹화_캡처_2025-03-04_10-30-00.png"_s);
  EXPECT_FALSE(QFileInfo::exists(saveFolder()));
}
