// Launch of the application model: defaults, stored settings with their
// checks, live settings and keys, the watermark, and the engine wiring.
#include "IsolatedEnvironment.h"
#include "ModelHarness.h"
#include "live/LiveConfigFixtures.h"

#include "core/SettingsStore.h"
#include "model/ModelDefaults.h"
#include "model/session/SessionModel.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A visible screen frame, or none, and the capture area expected from it.
struct AreaRow {
  std::optional<QRectF> visibleFrame;
  QRectF expected;
};

// Each side is 72% of the screen's, and the area is centred. For 1440 × 900 that gives 1036.8 ×
// 648 at 201.6, 126, rounded to 202, 126, 1037, 648. For 800 × 600 at y 25, the width of 576 is
// raised to 640 while the height stays 432, so x is 80 and y is 25 + 84 = 109. For 2560 × 1415 the
// sides are held to 1280 and 720. With no screen, the 1440 × 900 result is used.
TEST(ModelDefaults, captureAreaIsSeventyTwoPercentOfTheScreenWithinItsLimits) {
  const AreaRow rows[] = {
      {QRectF(0, 0, 1440, 900), QRectF(202, 126, 1037, 648)},
      {QRectF(0, 25, 800, 600), QRectF(80, 109, 640, 432)},
      {QRectF(0, 0, 2560, 1415), QRectF(640, 348, 1280, 720)},  // its bottom, 1067.5, rounds up
      // 613.44 high from 119.28: the bottom (732.72) rounds to 733 and the
      // top follows at 120.
      {QRectF(0, 0, 1440, 852), QRectF(202, 120, 1037, 613)},
      {std::nullopt, QRectF(202, 126, 1037, 648)},
  };
  for (const auto& row : rows) EXPECT_EQ(ModelDefaults::captureArea(row.visibleFrame), row.expected);
}

// The writable movies location, under which the fallback save folder is built.
class ModelDefaultsFolder : public IsolatedEnvironment {
 protected:
  QString movies() const { return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation); }
};

// With nothing stored, the folder is the default name under the movies location. If a folder with
// the alternate name already exists there, that folder is used instead.
TEST_F(ModelDefaultsFolder, usesAnExistingMacSolvaneFolderElseSolvane) {
  EXPECT_EQ(ModelDefaults::saveFolder(std::nullopt), QDir(movies()).filePath(u"Solvane"_s));
  QDir().mkpath(QDir(movies()).filePath(u"Mac Solvane"_s));
  EXPECT_EQ(ModelDefaults::saveFolder(std::nullopt), QDir(movies()).filePath(u"Mac Solvane"_s));
}

// A stored path is used only when it is absolute; empty and relative values fall back to the
// default folder.
TEST_F(ModelDefaultsFolder, aStoredFolderMustBeAbsolute) {
  EXPECT_EQ(ModelDefaults::saveFolder(u"/srv/recordings"_s), u"/srv/recordings"_s);
  const QString fallback = QDir(movies()).filePath(u"Solvane"_s);
  EXPECT_EQ(ModelDefaults::saveFolder(u""_s), fallback);
  EXPECT_EQ(ModelDefaults::saveFolder(u"recordings"_s), fallback);
}

// The harness's fakes are arranged before build so that the model sees them while it is
// constructed.
class ModelLaunch : public IsolatedEnvironment {
 protected:
  SettingsStore& settings() { return SettingsStore::shared(); }
  ModelHarness harness;
};

TEST_F(ModelLaunch, firstLaunchStartsFromTheDefaults) {
  // A single 1440 × 900 screen gives the same area as the first captureArea row.
  harness.screens.list = {{1, u"Built-in"_s, {0, 0, 1440, 900}, {0, 0, 1440, 900}, true}};
  auto& model = harness.build();

  EXPECT_EQ(model.captureTarget().areaRect(), QRectF(202, 126, 1037, 648));
  EXPECT_EQ(model.preferences().fps(), 30);
  EXPECT_FALSE(model.preferences().useHEVC());  // H.264: software HEVC falls behind at 1080p
  EXPECT_EQ(model.preferences().fileNamePrefix(), u"수업녹화"_s);
  EXPECT_DOUBLE_EQ(model.audio().recordingMicVolume(), 1.15);
  EXPECT_NEAR(model.audio().speakerVolume(), 0.6, 1e-6);  // the fake speaker's volume
  // Before any meter report arrives, the bars start as sixteen equal low values.
  EXPECT_EQ(model.audio().systemAudioBars(), std::vector<double>(16, 0.12));
  EXPECT_EQ(model.audio().micAudioBars(), std::vector<double>(16, 0.12));
  EXPECT_TRUE(QDir(model.preferences().saveDirectoryPath()).exists());
  EXPECT_FALSE(settings().contains(u"Brivora.fps"_s));  // nothing absent is written
}

// A stored setting, a reader for its effect on the model, the value the model should show, and
// what the store should hold after launch.
struct StoredRow {
  const char* key;
  QString stored;
  std::function<QString(const AppViewModel&)> read;
  QString expectedValue;
  QString expectedStored;
};

// A rejected value leaves the default in the model but stays stored as written: fps 45 runs at 30,
// and avi runs as mp4. The exception is the next sequence number, whose 0 and -5 are stored back
// as 1. Neighbouring rows bound the checks: a mic volume of 2 passes where 2.5 fails, and a
// threshold of 0.25 passes where 0.3 fails. An empty prefix keeps the default text, yet the empty
// value stays stored.
TEST_F(ModelLaunch, storedSettingsAreAppliedOnlyWhenTheyPassTheirCheck) {
  const auto fps = [](const AppViewModel& m) { return QString::number(m.preferences().fps()); };
  const auto sequence = [](const AppViewModel& m) { return QString::number(m.preferences().nextSequenceNumber()); };
  const auto prefix = [](const AppViewModel& m) { return m.preferences().fileNamePrefix(); };
  const auto micVolume = [](const AppViewModel& m) { return QString::number(m.audio().recordingMicVolume()); };
  const auto systemVolume = [](const AppViewModel& m) { return QString::number(m.audio().recordingSystemVolume()); };
  const auto video = [](const AppViewModel& m) { return rawValue(m.preferences().videoFileFormat()); };
  const auto pattern = [](const AppViewModel& m) { return rawValue(m.preferences().fileNamingPattern()); };
  const auto threshold = [](const AppViewModel& m) { return QString::number(m.automation().aiSoundThreshold()); };
  const auto timeout = [](const AppViewModel& m) { return QString::number(m.automation().aiSilenceTimeoutSeconds()); };
  const auto hold = [](const AppViewModel& m) { return QString::number(m.automation().aiTriggerHoldSeconds()); };
  const auto hevc = [](const AppViewModel& m) { return m.preferences().useHEVC() ? u"true"_s : u"false"_s; };
  const StoredRow rows[] = {
      {"Brivora.fps", u"45"_s, fps, u"30"_s, u"45"_s},
      {"Brivora.fps", u"60"_s, fps, u"60"_s, u"60"_s},
      {"Brivora.useHEVC", u"true"_s, hevc, u"true"_s, u"true"_s},
      {"Brivora.useHEVC", u"false"_s, hevc, u"false"_s, u"false"_s},
      {"Brivora.nextSequenceNumber", u"0"_s, sequence, u"1"_s, u"1"_s},
      {"Brivora.nextSequenceNumber", u"-5"_s, sequence, u"1"_s, u"1"_s},
      {"Brivora.nextSequenceNumber", u"17"_s, sequence, u"17"_s, u"17"_s},
      {"Brivora.fileNamePrefix", u""_s, prefix, u"수업녹화"_s, u""_s},
      {"Brivora.fileNamePrefix", u"Lecture"_s, prefix, u"Lecture"_s, u"Lecture"_s},
      {"Brivora.recordingMicVolume", u"2.5"_s, micVolume, u"1.15"_s, u"2.5"_s},
      {"Brivora.recordingMicVolume", u"2"_s, micVolume, u"2"_s, u"2"_s},
      {"Brivora.recordingSystemVolume", u"-0.1"_s, systemVolume, u"1"_s, u"-0.1"_s},
      {"Brivora.videoFileFormat", u"avi"_s, video, u"mp4"_s, u"avi"_s},
      {"Brivora.videoFileFormat", u"m4a"_s, video, u"m4a"_s, u"m4a"_s},
      {"Brivora.fileNamingPattern", u"PrefixDateSeq"_s, pattern, u"prefixDateTime"_s, u"PrefixDateSeq"_s},
      {"Brivora.aiSoundThreshold", u"0.3"_s, threshold, u"0.042"_s, u"0.3"_s},
      {"Brivora.aiSoundThreshold", u"0.25"_s, threshold, u"0.25"_s, u"0.25"_s},
      {"Brivora.aiSilenceTimeoutSeconds", u"14"_s, timeout, u"60"_s, u"14"_s},
      {"Brivora.aiTriggerHoldSeconds", u"0.3"_s, hold, u"0.3"_s, u"0.3"_s},
  };
  for (const auto& row : rows) {
    const QString key = QString::fromLatin1(row.key);
    settings().setString(key, row.stored);
    // A fresh harness for each row makes the stored value be read at launch.
    ModelHarness launch;
    const auto& model = launch.build();
    EXPECT_EQ(row.read(model), row.expectedValue) << row.key << " stored as " << row.stored.toStdString();
    EXPECT_EQ(settings().string(key), row.expectedStored) << row.key;
    // Removing the key keeps one row's value out of the next launch, including the next row for
    // the same key.
    settings().remove(key);
  }
}

// An accepted mic gain of 2 reaches the harness's isolator. Delivery goes through the event loop,
// so the test waits for it.
TEST_F(ModelLaunch, anAcceptedGainIsSentToTheEngine) {
  settings().setString(u"Brivora.recordingMicVolume"_s, u"2"_s);
  harness.build();
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return !harness.isolator->received().empty(); }));
}

// A key found in the stored JSON is written to the keyring as the primary item. No secondary item
// is created for the empty key, and the settings are rewritten without the key.
TEST_F(ModelLaunch, aStreamKeyInTheStoredJsonMovesToTheKeyring) {
  LiveStreamConfig stored;
  stored.destinations[0].streamKey = u"live-abc"_s;
  settings().setData(u"Brivora.liveConfig.v1"_s, stored.encoded());

  const auto& model = harness.build();

  EXPECT_EQ(model.live().liveConfig().destinations[0].streamKey, u"live-abc"_s);
  EXPECT_EQ(harness.passwords.items.at({u"com.brivora.secrets.v2"_s, u"primaryStreamKey"_s}), u"live-abc"_s);
  EXPECT_FALSE(harness.passwords.items.contains({u"com.brivora.secrets.v2"_s, u"secondaryStreamKey"_s}));
  const auto written = LiveStreamConfig::decode(*settings().data(u"Brivora.liveConfig.v1"_s));
  ASSERT_TRUE(written);
  EXPECT_TRUE(written->destinations[0].streamKey.isEmpty());
}

// The stored JSON is a default config, and the model shows the keyring's primary key.
TEST_F(ModelLaunch, theKeyringWinsOverAKeyInTheJson) {
  harness.passwords.items[{u"com.brivora.secrets.v2"_s, u"primaryStreamKey"_s}] = u"from-keyring"_s;
  LiveStreamConfig stored;
  settings().setData(u"Brivora.liveConfig.v1"_s, stored.encoded());

  EXPECT_EQ(harness.build().live().liveConfig().destinations[0].streamKey, u"from-keyring"_s);
}

// Keyring items as service and account pairs, one for each destination.
const std::pair primaryItem{u"com.brivora.secrets.v2"_s, u"primaryStreamKey"_s};
const std::pair secondaryItem{u"com.brivora.secrets.v2"_s, u"secondaryStreamKey"_s};

// Writing back what was just read can only lose it, when the read went wrong.
TEST_F(ModelLaunch, aLaunchOnlyReadsTheKeyring) {
  harness.passwords.items[primaryItem] = u"live-abc"_s;
  harness.passwords.items[secondaryItem] = u"live-def"_s;
  settings().setData(u"Brivora.liveConfig.v1"_s, LiveStreamConfig().encoded());

  const auto& model = harness.build();

  EXPECT_EQ(model.live().liveConfig().destinations[0].streamKey, u"live-abc"_s);
  EXPECT_EQ(model.live().liveConfig().destinations[1].streamKey, u"live-def"_s);
  // No store and no clear happen at launch, although both keys were read.
  EXPECT_EQ(harness.passwords.stores, 0);
  EXPECT_EQ(harness.passwords.clears, 0);
}

// A keyring that did not answer in time (locked, its unlock prompt still open)
// and answers later: the blanks that stand in for the keys are never written.
TEST_F(ModelLaunch, keysTheKeyringDidNotGiveAtLaunchAreNeverErased) {
  harness.passwords.items[primaryItem] = u"live-abc"_s;
  harness.passwords.items[secondaryItem] = u"live-def"_s;
  // Both key lookups go unanswered at launch, so the model starts with blank keys.
  harness.passwords.unansweredLookups = 2;
  // The check runs both without and with live settings already stored.
  for (const bool storedBefore : {false, true}) {
    SCOPED_TRACE(storedBefore ? "live settings stored" : "first launch");
    if (storedBefore) settings().setData(u"Brivora.liveConfig.v1"_s, LiveStreamConfig().encoded());
    ModelHarness launch;
    // Each launch starts from a copy of the same keyring contents, so its items can be compared
    // with the untouched original.
    launch.passwords = harness.passwords;
    auto& model = launch.build();
    EXPECT_TRUE(model.live().liveConfig().destinations[0].streamKey.isEmpty());

    // Saving a change to an unrelated field must leave both keyring items exactly as they were.
    LiveStreamConfig config = model.live().liveConfig();
    config.privacyShieldTitle = u"Back soon"_s;
    model.live().setLiveConfig(config);
    ModelHarness::spin();

    EXPECT_EQ(launch.passwords.items, harness.passwords.items);
    EXPECT_EQ(launch.passwords.stores, 0);
    EXPECT_EQ(launch.passwords.clears, 0);
  }
}

// After an unanswered launch, keys the user sets or clears are written. The new primary key is
// stored, clearing it removes the item, and the secondary item keeps its value.
TEST_F(ModelLaunch, aKeyTheUserGivesOrClearsAfterASilentLaunchIsWritten) {
  harness.passwords.items[primaryItem] = u"live-abc"_s;
  harness.passwords.items[secondaryItem] = u"live-def"_s;
  harness.passwords.unansweredLookups = 2;
  auto& model = harness.build();

  LiveStreamConfig config = model.live().liveConfig();
  config.destinations[0].streamKey = u"live-new"_s;
  model.live().setLiveConfig(config);
  EXPECT_TRUE(ModelHarness::spinUntil([&] { return harness.passwords.secret(primaryItem) == u"live-new"_s; }));
  config.destinations[0].streamKey.clear();
  model.live().setLiveConfig(config);
  EXPECT_TRUE(ModelHarness::spinUntil([&] { return !harness.passwords.secret(primaryItem); }));
  EXPECT_EQ(harness.passwords.secret(secondaryItem), u"live-def"_s);
}

// Until the keyring holds it, the settings value is the key's only copy.
TEST_F(ModelLaunch, aKeyInTheStoredJsonStaysThereWhileTheKeyringRefusesIt) {
  LiveStreamConfig stored;
  stored.destinations[0].streamKey = u"live-old"_s;
  settings().setData(u"Brivora.liveConfig.v1"_s, stored.encoded());
  // With the keyring unavailable, the key stays in the stored JSON and the model still shows it.
  harness.passwords.available = false;

  const auto& model = harness.build();

  EXPECT_EQ(model.live().liveConfig().destinations[0].streamKey, u"live-old"_s);
  const auto written = LiveStreamConfig::decode(*settings().data(u"Brivora.liveConfig.v1"_s));
  ASSERT_TRUE(written);
  EXPECT_EQ(written->destinations[0].streamKey, u"live-old"_s);
}

// Each fixture is stored, launched with both keys already in the keyring, and must come back byte
// for byte. The emptiness check stops a missing fixture from being compared as empty data.
TEST_F(ModelLaunch, storedLiveSettingsAreWrittenBackAsTheyWere) {
  harness.passwords.items[primaryItem] = u"live-abc"_s;
  harness.passwords.items[secondaryItem] = u"live-def"_s;
  for (const char* name : {liveConfigDefaults, liveConfigEveryField}) {
    const QByteArray stored = liveConfigFixture(name);
    ASSERT_FALSE(stored.isEmpty()) << name;
    settings().setData(u"Brivora.liveConfig.v1"_s, stored);
    ModelHarness launch;
    launch.passwords = harness.passwords;

    launch.build();

    EXPECT_EQ(settings().data(u"Brivora.liveConfig.v1"_s), stored) << name;
  }
}

// After launch the keyring holds exactly the two keys, and the stored settings equal the
// every-field fixture, so dropping the keys is the only change written.
TEST_F(ModelLaunch, keysInTheStoredLiveSettingsMoveToTheirDestinationsAccounts) {
  settings().setData(u"Brivora.liveConfig.v1"_s, liveConfigFixture(liveConfigKeysInside));

  harness.build();

  EXPECT_EQ(harness.passwords.items,
            (std::map<FakePasswordStore::Item, QString>{{primaryItem, u"live_abc-123"_s},
                                                       {secondaryItem, u"second key 456"_s}}));
  EXPECT_EQ(settings().data(u"Brivora.liveConfig.v1"_s), liveConfigFixture(liveConfigEveryField));
}

// The default address becomes an rtmps one with port 443. Launch must change it neither in the
// model nor in the stored settings.
TEST_F(ModelLaunch, anRtmpsAddressIsKeptAsTheUserStoredIt) {
  LiveStreamConfig stored;
  QString secure = defaultServerURL(StreamingPlatform::youtube);
  secure.replace(u"rtmp://"_s, u"rtmps://"_s).replace(u"/live2"_s, u":443/live2"_s);
  stored.destinations[0].serverURL = secure;
  settings().setData(u"Brivora.liveConfig.v1"_s, stored.encoded());

  EXPECT_EQ(harness.build().live().liveConfig().destinations[0].serverURL, secure);
  EXPECT_EQ(LiveStreamConfig::decode(*settings().data(u"Brivora.liveConfig.v1"_s))->destinations[0].serverURL, secure);
}

// JSON that does not decode is left stored untouched. The model falls back to the default server
// address, still applies the keyring key, and shows a toast.
TEST_F(ModelLaunch, unreadableLiveSettingsStayStoredAndTheUserIsTold) {
  const QByteArray broken = R"({"primaryPlatform":"youtube"})";
  settings().setData(u"Brivora.liveConfig.v1"_s, broken);
  harness.passwords.items[{u"com.brivora.secrets.v2"_s, u"primaryStreamKey"_s}] = u"kept"_s;

  const auto& model = harness.build();

  EXPECT_EQ(settings().data(u"Brivora.liveConfig.v1"_s), broken);
  EXPECT_EQ(model.live().liveConfig().destinations[0].serverURL, LiveStreamConfig().destinations[0].serverURL);
  EXPECT_EQ(model.live().liveConfig().destinations[0].streamKey, u"kept"_s);
  EXPECT_TRUE(model.session().statusToastMessage().has_value());
}

TEST_F(ModelLaunch, aKeyTheKeyringRefusesIsReported) {
  auto& model = harness.build();
  // The keyring becomes unavailable only after launch, so it is later saves that fail.
  harness.passwords.setAvailable(false);
  // For each interface language, the key stays in the model and the refusal toast appears in that
  // language.
  for (const auto& [language, notice] :
       {std::pair{AppLanguage::ko, u"스트림 키를 키링에 저장하지 못했습니다. 다음 실행 때 다시 입력해 주세요."_s},
        std::pair{AppLanguage::en, u"The stream key could not be saved in the keyring; enter it again after the next launch."_s}}) {
    model.preferences().setLanguage(language);
    LiveStreamConfig config = model.live().liveConfig();
    config.destinations[0].streamKey = u"live-xyz"_s;

    model.live().setLiveConfig(config);

    EXPECT_EQ(model.live().liveConfig().destinations[0].streamKey, u"live-xyz"_s);
    EXPECT_TRUE(ModelHarness::spinUntil([&] { return model.session().statusToastMessage() == notice; }))
        << model.session().statusToastMessage().value_or(QString()).toStdString();
  }
}

TEST_F(ModelLaunch, aStoredWatermarkIsAppliedAndAnUnreadableOneLeftAlone) {
  WatermarkConfig watermark;
  watermark.isEnabled = true;
  watermark.customText = u"Lab 3"_s;
  settings().setData(u"Brivora.watermarkConfig.v1"_s, watermark.encoded());
  {
    // This harness ends with its block, before the unreadable value is stored and launched again.
    ModelHarness launch;
    EXPECT_EQ(launch.build().preferences().watermarkConfig(), watermark);
    EXPECT_EQ(launch.engine().visualOptions().watermarkConfig, watermark);
  }
  settings().setData(u"Brivora.watermarkConfig.v1"_s, "not json");
  // With text that is not JSON, the model keeps the default watermark and the stored bytes stay as
  // they were.
  ModelHarness launch;
  EXPECT_EQ(launch.build().preferences().watermarkConfig(), WatermarkConfig());
  EXPECT_EQ(settings().data(u"Brivora.watermarkConfig.v1"_s), QByteArray("not json"));
}

// Engine callbacks update the model's meter level and bars, the black-screen flag, and the live
// signal quality and bitrate. A congested report raises no toast, while a failed report posts its
// reason with the prefix shown.
TEST_F(ModelLaunch, engineReportsReachTheModel) {
  auto& model = harness.build();
  model.session().setStatusToastMessage(std::nullopt);  // the generated timetable's notice
  harness.engine().onSystemAudioMeter(0.5f, std::vector<double>(16, 0.4));
  harness.engine().onBlackScreenWarningChanged(true);
  harness.engine().onLiveStatusUpdate(LiveSignalQuality(LiveSignalQuality::State::good), 3200);
  harness.engine().onLiveStatusUpdate(LiveSignalQuality(LiveSignalQuality::State::congested), 0);

  EXPECT_FLOAT_EQ(model.audio().systemAudioLevel(), 0.5f);
  EXPECT_EQ(model.audio().systemAudioBars(), std::vector<double>(16, 0.4));
  EXPECT_TRUE(model.session().blackScreenWarning());
  EXPECT_EQ(model.live().liveSignalQuality().state, LiveSignalQuality::State::congested);
  EXPECT_EQ(model.live().liveBitrateKbps(), 3200);  // a report of 0 keeps the last rate
  EXPECT_FALSE(model.session().statusToastMessage().has_value());

  harness.engine().onLiveStatusUpdate(LiveSignalQuality::failed(u"server closed"_s), 0);
  EXPECT_EQ(model.session().statusToastMessage(), u"📡 server closed"_s);
}

}  // namespace
