// The preferences part on its own, over a file chooser that answers as told:
// every write stores its key, also of an equal value; the naming methods
// hand the choices to the rules and store the sequence number they return;
// a folder that cannot be made gives no path and says why; the logo choice.
#include "IsolatedEnvironment.h"
#include "fakes/FakeFileChooser.h"

#include "core/SettingsStore.h"
#include "model/preferences/PreferencesModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

class Preferences : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    saveFolder = root() + u"/Recordings"_s;
    settings().setString(u"Brivora.saveDirPath.v1"_s, saveFolder);
  }

  // Builds the model over the shared settings and collects every notice text. The double argument
  // of the notice signal is ignored.
  PreferencesModel& build() {
    preferences = std::make_unique<PreferencesModel>(fileChooser, settings());
    QObject::connect(preferences.get(), &PreferencesModel::notice,
                     [this](const QString& message, double) { notices << message; });
    return *preferences;
  }
  static SettingsStore& settings() { return SettingsStore::shared(); }
  // Creates the parent folders and an empty file. If an ASSERT fails here, it ends only this
  // helper, not the test that called it.
  void touch(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }

  FakeFileChooser fileChooser;
  QString saveFolder;
  QStringList notices;
  std::unique_ptr<PreferencesModel> preferences;
};

// One stored setting: its key, its change signal, a write that sets the value the model already
// holds, and the text expected in storage after that write.
struct PersistedRow {
  const char* key;
  void (PreferencesModel::*changed)();
  std::function<void(PreferencesModel&)> writeCurrentValue;
  QString stored;
};

TEST_F(Preferences, everyWriteNotifiesAndStoresAlsoAnEqualValue) {
  auto& p = build();
  // The expected texts are the values the model starts with when only the save folder is stored.
  const PersistedRow rows[] = {
      {"Brivora.fps", &PreferencesModel::fpsChanged, [](PreferencesModel& m) { m.setFps(m.fps()); }, u"30"_s},
      {"Brivora.useHEVC", &PreferencesModel::useHEVCChanged, [](PreferencesModel& m) { m.setUseHEVC(m.useHEVC()); },
       u"false"_s},
      {"Brivora.useDateSubfolder", &PreferencesModel::useDateSubfolderChanged,
       [](PreferencesModel& m) { m.setUseDateSubfolder(m.useDateSubfolder()); }, u"false"_s},
      {"Brivora.fileNamePrefix", &PreferencesModel::fileNamePrefixChanged,
       [](PreferencesModel& m) { m.setFileNamePrefix(m.fileNamePrefix()); }, u"수업녹화"_s},
      {"Brivora.videoFileFormat", &PreferencesModel::videoFileFormatChanged,
       [](PreferencesModel& m) { m.setVideoFileFormat(m.videoFileFormat()); }, u"mp4"_s},
      {"Brivora.imageFileFormat", &PreferencesModel::imageFileFormatChanged,
       [](PreferencesModel& m) { m.setImageFileFormat(m.imageFileFormat()); }, u"png"_s},
      {"Brivora.fileNamingPattern", &PreferencesModel::fileNamingPatternChanged,
       [](PreferencesModel& m) { m.setFileNamingPattern(m.fileNamingPattern()); }, u"prefixDateTime"_s},
      {"Brivora.nextSequenceNumber", &PreferencesModel::nextSequenceNumberChanged,
       [](PreferencesModel& m) { m.setNextSequenceNumber(m.nextSequenceNumber()); }, u"1"_s},
  };
  for (const auto& row : rows) {
    const QString key = QString::fromLatin1(row.key);
    // The key is removed first. A stored value found after the write can then only come from this
    // write, which shows that an equal value is still written.
    settings().remove(key);
    int notifications = 0;
    // The signal is disconnected right after the write, so later rows do not count this row's
    // notification.
    const auto connection = QObject::connect(&p, row.changed, [&] { ++notifications; });
    row.writeCurrentValue(p);
    QObject::disconnect(connection);
    EXPECT_EQ(notifications, 1) << row.key;
    EXPECT_EQ(settings().string(key), row.stored) << row.key;
  }

  // The first write sets the value. After the key is removed, the second write repeats an equal
  // value, on the same reasoning as the rows above.
  WatermarkConfig watermark;
  watermark.customText = u"Lab"_s;
  p.setWatermarkConfig(watermark);
  settings().remove(u"Brivora.watermarkConfig.v1"_s);
  int notifications = 0;
  QObject::connect(&p, &PreferencesModel::watermarkConfigChanged, [&] { ++notifications; });
  p.setWatermarkConfig(watermark);
  EXPECT_EQ(notifications, 1);
  // The stored bytes are compared through decode, so the test does not depend on how the config is
  // laid out in storage.
  EXPECT_EQ(WatermarkConfig::decode(*settings().data(u"Brivora.watermarkConfig.v1"_s)), watermark);
}

TEST_F(Preferences, aSequenceNameStoresTheNextNumber) {
  auto& p = build();
  p.setFileNamingPattern(FileNamingPattern::prefixSeqOnly);
  // A prefix with outer spaces, a slash, a colon and a trailing ".MOV". The expected form
  // My-Talk-1 shows the spaces trimmed, / and : replaced by -, and ".MOV" dropped.
  p.setFileNamePrefix(u"  My/Talk:1.MOV "_s);
  p.setVideoFileFormat(VideoFileFormat::m4a);
  p.setNextSequenceNumber(1);
  // Numbers 1 and 2 are already taken on disk. The path is therefore expected to skip to 003, and
  // the stored next number to become 4, one past the number used.
  touch(saveFolder + u"/My-Talk-1_001.m4a"_s);
  touch(saveFolder + u"/My-Talk-1_002.m4a"_s);

  EXPECT_EQ(p.makeOutputVideoPath({}), saveFolder + u"/My-Talk-1_003.m4a"_s);
  EXPECT_EQ(p.nextSequenceNumber(), 4);
  EXPECT_EQ(settings().integerValue(u"Brivora.nextSequenceNumber"_s), 4);
  EXPECT_EQ(p.sanitizedPrefix(), u"My-Talk-1"_s);
}

TEST_F(Preferences, aNameWithoutSequenceLeavesTheNumberAlone) {
  auto& p = build();
  p.setNextSequenceNumber(7);
  int numberWrites = 0;
  QObject::connect(&p, &PreferencesModel::nextSequenceNumberChanged, [&] { ++numberWrites; });

  // A path request given by position. Its last value, 3, is expected to appear zero-padded as 03
  // in the file name.
  const QString clip = p.makeOutputVideoPath({std::nullopt, true, 3});
  const QString shot = p.makeOutputScreenshotPath();

  EXPECT_TRUE(QFileInfo(clip).fileName().startsWith(u"수업녹화_AI자동03회차_"_s)) << clip.toStdString();
  EXPECT_TRUE(QFileInfo(shot).fileName().startsWith(u"수업녹화_캡처_"_s)) << shot.toStdString();
  // The default pattern holds no sequence, so neither call writes the number or emits its signal.
  EXPECT_EQ(numberWrites, 0);
  EXPECT_EQ(p.nextSequenceNumber(), 7);
}

TEST_F(Preferences, aFolderThatCannotBeMadeGivesNoPathAndSaysWhy) {
  auto& p = build();
  // A plain file named blocker stands where the folder would be, so the folder cannot be created.
  touch(saveFolder + u"/blocker"_s);
  p.setSaveDirectoryPath(saveFolder + u"/blocker"_s);
  p.setFileNamingPattern(FileNamingPattern::prefixDateSeq);
  p.setNextSequenceNumber(5);

  // The failed call returns an empty path, keeps 5 unused, and raises one notice that names the
  // folder.
  EXPECT_EQ(p.makeOutputVideoPath({}), QString());
  EXPECT_EQ(p.nextSequenceNumber(), 5);
  ASSERT_EQ(notices.size(), 1);
  EXPECT_TRUE(notices[0].contains(u"blocker"_s)) << notices[0].toStdString();
  EXPECT_EQ(p.makeOutputScreenshotPath(), QString());
  EXPECT_EQ(p.resolvedTargetFolderPath(QDateTime::currentDateTime(), true), QString());
  // Each of the three failing calls adds its own notice: the video path, the screenshot path, and
  // the resolution asked to create the folder.
  EXPECT_EQ(notices.size(), 3);
}

TEST_F(Preferences, theDayFolderIsMadeOnlyWhenAskedFor) {
  auto& p = build();
  p.setUseDateSubfolder(true);
  // One second before midnight, to check that the day folder takes the date of the given moment.
  const QDateTime moment(QDate(2025, 3, 4), QTime(23, 59, 59));
  const QString day = saveFolder + u"/2025-03-04"_s;

  // The second argument decides whether the folder is created. false only returns the path, and
  // true also makes the folder.
  EXPECT_EQ(p.resolvedTargetFolderPath(moment, false), day);
  EXPECT_FALSE(QFileInfo::exists(day));
  EXPECT_EQ(p.resolvedTargetFolderPath(moment, true), day);
  EXPECT_TRUE(QFileInfo(day).isDir());
}

TEST_F(Preferences, examplesFollowTheChoicesAndTouchNothing) {
  auto& p = build();
  p.setFileNamingPattern(FileNamingPattern::prefixSeqOnly);
  p.setNextSequenceNumber(12);
  p.setImageFileFormat(ImageFileFormat::jpg);
  const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);

  // The preview is the last part of the save folder plus a file name, with 12 padded to 012.
  EXPECT_EQ(p.previewVideoFilenameExample(), u"Recordings/수업녹화_012.mp4"_s);
  p.setUseDateSubfolder(true);
  // The screenshot preview uses today's date and a fixed 10-30-00 time, and it includes the day
  // subfolder once that is switched on.
  EXPECT_EQ(p.previewScreenshotFilenameExample(),
            u"Recordings/"_s + today + u"/수업녹화_캡처_"_s + today + u"_10-30-00.jpg"_s);
  EXPECT_EQ(p.nextSequenceNumber(), 12);
  // The previews neither use up the number nor create anything in the save folder.
  EXPECT_EQ(QDir(saveFolder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

TEST_F(Preferences, resetStartsTheSequenceAgainAndSaysSo) {
  // The language is set before the model is built, because the reset notice is expected in the
  // Korean text below.
  L10n::setCurrent(AppLanguage::ko);
  auto& p = build();
  p.setNextSequenceNumber(42);

  p.resetSequenceNumber();

  EXPECT_EQ(p.nextSequenceNumber(), 1);
  EXPECT_EQ(settings().integerValue(u"Brivora.nextSequenceNumber"_s), 1);
  EXPECT_EQ(notices, QStringList{u"자동 파일 순번이 1번으로 초기화되었습니다."_s});
}

TEST_F(Preferences, aChosenLogoIsUsedWhereItIsSwitchedOnAndSaved) {
  L10n::setCurrent(AppLanguage::en);
  auto& p = build();
  ASSERT_FALSE(p.watermarkConfig().isEnabled);
  const QString logo = root() + u"/Brand/logo.PNG"_s;
  touch(logo);
  // The fake chooser answers with this path. The upper-case .PNG extension is still taken.
  fileChooser.file = logo;
  int changes = 0;
  QObject::connect(&p, &PreferencesModel::watermarkConfigChanged, [&] { ++changes; });

  p.chooseWatermarkLogoFile();

  ASSERT_EQ(fileChooser.panels.size(), 1u);
  EXPECT_EQ(fileChooser.panels[0].prompt, u"Select Logo"_s);
  EXPECT_EQ(fileChooser.panels[0].message, u"Select a PNG or JPG logo image for your watermark."_s);
  EXPECT_EQ(fileChooser.fileExtensions, (QStringList{u"png"_s, u"jpg"_s, u"jpeg"_s}));
  EXPECT_EQ(changes, 2);  // the path, then the switch
  EXPECT_EQ(p.watermarkConfig().logoImagePath, logo);
  EXPECT_TRUE(p.watermarkConfig().isEnabled);
  const auto stored = settings().data(u"Brivora.watermarkConfig.v1"_s);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(WatermarkConfig::decode(*stored), p.watermarkConfig());
  EXPECT_EQ(notices, QStringList{u"Watermark logo set: logo.PNG"_s});
}

// fileChooser.file is left unset, so the choice ends as cancelled. Nothing is stored and no notice
// is raised.
TEST_F(Preferences, cancellingTheLogoChoiceChangesNothing) {
  auto& p = build();
  const WatermarkConfig before = p.watermarkConfig();

  p.chooseWatermarkLogoFile();

  EXPECT_EQ(p.watermarkConfig(), before);
  EXPECT_FALSE(settings().data(u"Brivora.watermarkConfig.v1"_s).has_value());
  EXPECT_EQ(notices, QStringList());
}

struct TakenWriteRow {
  const char* what;
  std::function<void(PreferencesModel&)> write;
  std::function<QString(const PreferencesModel&)> read;
  const char* key;
  QString expected;
};

TEST_F(Preferences, aWriteTakesAValueOnlyAsLoadingWouldTakeIt) {
  auto& p = build();
  // Starting values of 60 and 17 make a refused frame-rate write visible, because the value stays
  // as it was.
  p.setFps(60);
  p.setNextSequenceNumber(17);
  const auto fps = [](const PreferencesModel& m) { return QString::number(m.fps()); };
  const auto sequence = [](const PreferencesModel& m) { return QString::number(m.nextSequenceNumber()); };
  // The frame rates 45 and 0 are refused and 60 is kept, while 30 is taken. Sequence numbers 0 and
  // -5 are not refused: both are stored as 1.
  const TakenWriteRow rows[] = {
      {"a frame rate loading refuses", [](PreferencesModel& m) { m.setFps(45); }, fps, "Brivora.fps", u"60"_s},
      {"no frame rate", [](PreferencesModel& m) { m.setFps(0); }, fps, "Brivora.fps", u"60"_s},
      {"the other frame rate", [](PreferencesModel& m) { m.setFps(30); }, fps, "Brivora.fps", u"30"_s},
      {"sequence number zero", [](PreferencesModel& m) { m.setNextSequenceNumber(0); }, sequence,
       "Brivora.nextSequenceNumber", u"1"_s},
      {"a negative sequence number", [](PreferencesModel& m) { m.setNextSequenceNumber(-5); }, sequence,
       "Brivora.nextSequenceNumber", u"1"_s},
  };
  for (const auto& row : rows) {
    row.write(p);
    EXPECT_EQ(row.read(p), row.expected) << row.what;
    EXPECT_EQ(settings().string(QString::fromLatin1(row.key)), row.expected) << row.what;
    // A second model over the same settings checks that the stored text loads back to the same
    // value.
    PreferencesModel reloaded(fileChooser, settings());
    EXPECT_EQ(row.read(reloaded), row.expected) << row.what << ": loads back as it was taken";
  }

  WatermarkConfig unreadable = p.watermarkConfig();
  // A NaN opacity is expected to be refused as a whole. The model keeps the config it had, which
  // here is the default, and nothing is stored.
  unreadable.opacity = std::numeric_limits<double>::quiet_NaN();
  p.setWatermarkConfig(unreadable);
  EXPECT_EQ(p.watermarkConfig().opacity, WatermarkConfig().opacity);
  EXPECT_FALSE(settings().contains(u"Brivora.watermarkConfig.v1"_s));
}

}  // namespace
