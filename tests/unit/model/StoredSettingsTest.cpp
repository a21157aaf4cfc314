// Settings files written by earlier versions: the preferences and the
// automation read every stored setting back as it stands, and writing each
// of them again leaves the file byte for byte as it was.
#include "IsolatedEnvironment.h"
#include "fakes/FakeFileChooser.h"
#include "fakes/FakePowerManagement.h"

#include "core/SettingsStore.h"
#include "model/automation/AutomationModel.h"
#include "model/preferences/PreferencesModel.h"

#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// As the store writes it: one [General] section, keys sorted, every value as
// text, JSON quoted with its inner quotes escaped.
const char* const storedFile = R"ini([General]
Brivora.aiSilenceTimeoutSeconds=90
Brivora.aiSoundThreshold=0.2
Brivora.aiTriggerHoldSeconds=0.8
Brivora.fileNamePrefix=물리 2반
Brivora.fileNamingPattern=prefixDateSeq
Brivora.fps=60
Brivora.imageFileFormat=jpg
Brivora.isAISoundAutoArmed=false
Brivora.isScheduleArmed=true
Brivora.nextSequenceNumber=17
Brivora.saveDirPath.v1=SAVE_FOLDER
Brivora.scheduleSlots.v1="[{\"endHour\":9,\"endMinute\":50,\"id\":\"0F6B3C2E-1D4A-4E8B-9C7D-2A5B8E1F3D60\",\"isEnabled\":true,\"micMode\":\"현재 설정 따름\",\"startHour\":9,\"startMinute\":0,\"title\":\"1교시\"}]"
Brivora.useDateSubfolder=true
Brivora.useHEVC=true
Brivora.videoFileFormat=mov
Brivora.watermarkConfig.v1="{\"corner\":\"topLeft\",\"customText\":\"Lab\",\"isEnabled\":true,\"logoImagePath\":\"\",\"opacity\":0.5,\"scalePercent\":12}"
)ini";

// Writes the earlier-version settings text to its own file under the isolated root and opens a
// store on that file, so both models read and write it rather than the shared store.
class StoredSettings : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    saveFolder = root() + u"/Term 1"_s;
    // The placeholder becomes a folder under the isolated root; expectedFile keeps the exact bytes
    // written, which the rewrite test compares against.
    expectedFile = QByteArray(storedFile).replace("SAVE_FOLDER", saveFolder.toUtf8());
    path = root() + u"/earlier.ini"_s;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(expectedFile);
    file.close();
    // The store is opened only after the file is closed, so it sees the complete contents.
    store = std::make_unique<SettingsStore>(path);
  }

  void build() {
    preferences = std::make_unique<PreferencesModel>(fileChooser, *store);
    // Fixed answers for the automation: an idle recording state, false and zero readings, and a
    // clock at six in the morning, before the stored slot's nine o'clock window.
    const AutomationModel::Queries idleAtDawn{[] { return RecordingState::idle; }, [] { return false; },
                                              [] { return 0.0f; }, [] { return false; },
                                              [] { return QDateTime(QDate(2025, 3, 4), QTime(6, 0)); }};
    automation = std::make_unique<AutomationModel>(power, *store, idleAtDawn);
    // Finds the sound watcher timer by its object name and stops it, so no periodic tick runs
    // while the test checks the restored state.
    automation->findChild<QTimer*>(u"soundWatcher"_s)->stop();
    // The stored state is read on this explicit call, after construction.
    automation->restoreStoredState();
  }

  QByteArray fileContents() const {
    QFile file(path);
    // An unreadable file gives an empty array, which cannot match the expected bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  FakeFileChooser fileChooser;
  FakePowerManagement power;
  QString saveFolder;
  QString path;
  QByteArray expectedFile;
  std::unique_ptr<SettingsStore> store;
  std::unique_ptr<PreferencesModel> preferences;
  std::unique_ptr<AutomationModel> automation;
};

TEST_F(StoredSettings, everyStoredSettingIsReadBackAsItStands) {
  build();
  const PreferencesModel& p = *preferences;
  EXPECT_EQ(p.saveDirectoryPath(), saveFolder);
  EXPECT_EQ(p.fps(), 60);
  EXPECT_TRUE(p.useHEVC());
  EXPECT_TRUE(p.useDateSubfolder());
  EXPECT_EQ(p.fileNamePrefix(), u"물리 2반"_s);
  EXPECT_EQ(p.videoFileFormat(), VideoFileFormat::mov);
  EXPECT_EQ(p.imageFileFormat(), ImageFileFormat::jpg);
  EXPECT_EQ(p.fileNamingPattern(), FileNamingPattern::prefixDateSeq);
  EXPECT_EQ(p.nextSequenceNumber(), 17);
  // Fields in the struct's order: enabled, custom text, empty logo path, corner, opacity, scale
  // percent.
  EXPECT_EQ(p.watermarkConfig(), (WatermarkConfig{true, u"Lab"_s, QString(), WatermarkCorner::topLeft, 0.5, 12}));

  const AutomationModel& a = *automation;
  EXPECT_EQ(a.aiSilenceTimeoutSeconds(), 90);
  EXPECT_DOUBLE_EQ(a.aiTriggerHoldSeconds(), 0.8);
  EXPECT_DOUBLE_EQ(a.aiSoundThreshold(), 0.2);
  EXPECT_TRUE(a.isScheduleArmed());
  EXPECT_FALSE(a.isAISoundAutoArmed());
  ASSERT_EQ(a.scheduleSlots().size(), 1u);
  EXPECT_EQ(a.scheduleSlots()[0].id, QUuid(u"0F6B3C2E-1D4A-4E8B-9C7D-2A5B8E1F3D60"_s));
  EXPECT_EQ(a.scheduleSlots()[0].title, u"1교시"_s);
  // The stored mic mode text maps to followCurrent.
  EXPECT_EQ(a.scheduleSlots()[0].micMode, ScheduleMicMode::followCurrent);
}

TEST_F(StoredSettings, writingEverySettingAgainLeavesTheFileAsItWas) {
  build();
  PreferencesModel& p = *preferences;
  // Every setter gets back the value just read. The file must come back byte for byte, so any
  // setter that rewrote a number in another form, reordered keys or re-encoded the JSON would show
  // up as a difference.
  p.setFps(p.fps());
  p.setUseHEVC(p.useHEVC());
  p.setUseDateSubfolder(p.useDateSubfolder());
  p.setFileNamePrefix(p.fileNamePrefix());
  p.setVideoFileFormat(p.videoFileFormat());
  p.setImageFileFormat(p.imageFileFormat());
  p.setFileNamingPattern(p.fileNamingPattern());
  p.setNextSequenceNumber(p.nextSequenceNumber());
  p.setWatermarkConfig(p.watermarkConfig());
  // The save folder has no plain setter here; it goes through the chooser, whose fake answers with
  // the folder already stored.
  fileChooser.folder = p.saveDirectoryPath();
  p.chooseSaveFolder();

  AutomationModel& a = *automation;
  a.setAiSilenceTimeoutSeconds(a.aiSilenceTimeoutSeconds());
  a.setAiTriggerHoldSeconds(a.aiTriggerHoldSeconds());
  a.setAiSoundThreshold(a.aiSoundThreshold());
  a.setIsAISoundAutoArmed(a.isAISoundAutoArmed());
  a.setIsScheduleArmed(a.isScheduleArmed());
  // Rewrites the slot list, so the JSON encoding of the slots must also match what was stored.
  a.setScheduleSlots(a.scheduleSlots());

  // Compared with the bytes written in SetUp, placeholder already replaced.
  EXPECT_EQ(fileContents(), expectedFile);
}

}  // namespace
