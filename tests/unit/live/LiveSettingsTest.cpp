/*
 * Tests LiveStreamConfig, the live settings kept as one JSON object with two destinations, along
 * with the localized texts and equality of LiveSignalQuality. The stored form is pinned in both
 * directions: decode followed by encoded must give back the fixture files byte for byte. fromJson
 * must reject the whole object when any one of its fourteen keys is missing, null or of the wrong
 * kind, while a key it does not know is ignored.
 */
#include "core/Localization.h"
#include "live/LiveConfigFixtures.h"
#include "live/LiveSettings.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(LiveSettings, textsFollowTheLanguage) {
  L10n::setCurrent(AppLanguage::ko);
  EXPECT_EQ(displayName(StreamingPlatform::soop), u"SOOP(아프리카)"_s);
  EXPECT_EQ(title(WebcamCorner::topRight), u"우측 상단"_s);
  EXPECT_EQ(LiveSignalQuality{LiveSignalQuality::State::congested}.label(), u"지연"_s);
  L10n::setCurrent(AppLanguage::en);
  EXPECT_EQ(displayName(StreamingPlatform::custom), u"Custom RTMP"_s);
  EXPECT_EQ(displayName(StreamingPlatform::youtube), u"YouTube"_s);
  EXPECT_EQ(LiveSignalQuality{LiveSignalQuality::State::reconnecting}.label(), u"Reconnecting…"_s);
  // A failed state's label is its own message, whatever the language.
  EXPECT_EQ(LiveSignalQuality::failed(u"키 오류"_s).label(), u"키 오류"_s);
  EXPECT_EQ(symbol(WebcamCorner::bottomLeft), u"↙"_s);
}

TEST(LiveSettings, failedStatesAreEqualOnlyWithTheSameMessage) {
  EXPECT_EQ(LiveSignalQuality::failed(u"a"_s), LiveSignalQuality::failed(u"a"_s));
  EXPECT_NE(LiveSignalQuality::failed(u"a"_s), LiveSignalQuality::failed(u"b"_s));
  // A failure with an empty message still differs from a default-constructed value, so equality
  // looks at the state as well as the message.
  EXPECT_NE(LiveSignalQuality::failed(u""_s), LiveSignalQuality{});
  EXPECT_EQ(LiveSignalQuality{}, LiveSignalQuality{});
}

TEST(LiveSettings, defaultsRoundTripThroughJson) {
  const LiveStreamConfig config;
  EXPECT_EQ(config.destinations[0].serverURL, defaultServerURL(StreamingPlatform::youtube));
  EXPECT_EQ(config.destinations[1].serverURL, defaultServerURL(StreamingPlatform::chzzk));
  EXPECT_EQ(config.videoBitrateKbps, 4500);
  EXPECT_EQ(config.privacyShieldSubtitle, u"곧 방송이 다시 이어집니다 • Please Stand By"_s);
  EXPECT_EQ(LiveStreamConfig::decode(config.encoded()), config);
  // Fourteen is every stored key: platform, server URL and stream key for each of the two
  // destinations, plus eight shared settings.
  EXPECT_EQ(config.toJson().keys().size(), 14);
  // The bit rate is written as an integer.
  EXPECT_TRUE(config.encoded().contains(R"("videoBitrateKbps":4500,)")) << config.encoded().toStdString();
}

TEST(LiveSettings, theOtherDestinationsGoAlongOnlyWithDualStream) {
  LiveStreamConfig config;
  EXPECT_EQ(config.destinations[0].platform, StreamingPlatform::youtube);
  EXPECT_EQ(config.destinations[1].platform, StreamingPlatform::chzzk);
  ASSERT_EQ(config.destinationsInUse().size(), 1u);
  // Comparing addresses shows that destinationsInUse hands out the config's own destination
  // objects, not copies, with the first destination first.
  EXPECT_EQ(&config.destinationsInUse().front(), &config.destinations[0]);
  config.enableDualStream = true;
  ASSERT_EQ(config.destinationsInUse().size(), 2u);
  EXPECT_EQ(&config.destinationsInUse()[1], &config.destinations[1]);
}

TEST(LiveSettings, decodesAStoredConfiguration) {
  // The stored keys are flat, with primary and secondary names, and land in destinations[0] and
  // destinations[1]; the unknown "extra" key does not make decoding fail.
  const auto config = LiveStreamConfig::decode(R"json({
    "primaryPlatform":"twitch","primaryServerURL":"rtmps://live.twitch.tv:443/app","primaryStreamKey":"",
    "enableDualStream":true,"secondaryPlatform":"custom","secondaryServerURL":"rtmp://10.0.0.2/live",
    "secondaryStreamKey":"","recordLocalBackupWhileLive":false,"videoBitrateKbps":99999,
    "privacyShieldTitle":"t","privacyShieldSubtitle":"s","muteAudioDuringShield":false,
    "webcamCorner":"topLeft","webcamSizeFraction":0.35,"extra":1})json");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->destinations[0].platform, StreamingPlatform::twitch);
  EXPECT_TRUE(config->enableDualStream);
  EXPECT_EQ(config->destinations[1].serverURL, u"rtmp://10.0.0.2/live"_s);
  EXPECT_EQ(config->videoBitrateKbps, 99999);  // no range check here
  EXPECT_EQ(config->webcamCorner, WebcamCorner::topLeft);
  EXPECT_EQ(config->webcamSizeFraction, 0.35);
}

TEST(LiveSettings, storedConfigurationsAreWrittenBackByteForByte) {
  for (const char* name : {liveConfigDefaults, liveConfigEveryField, liveConfigKeysInside}) {
    const QByteArray stored = liveConfigFixture(name);
    // liveConfigFixture returns an empty array when the file cannot be opened, so this catches a
    // missing fixture before decoding.
    ASSERT_FALSE(stored.isEmpty()) << name;
    const auto config = LiveStreamConfig::decode(stored);
    ASSERT_TRUE(config) << name;
    // Comparing bytes, not decoded values, also pins the key order, spacing and number format of
    // the written text.
    EXPECT_EQ(config->encoded(), stored) << name;
  }
  // A first launch must write exactly the defaults fixture, so a change to any default value or to
  // its encoding shows up here.
  EXPECT_EQ(LiveStreamConfig().encoded(), liveConfigFixture(liveConfigDefaults));
}

TEST(LiveSettings, eachDestinationIsReadFromItsOwnKeys) {
  const auto config = LiveStreamConfig::decode(liveConfigFixture(liveConfigKeysInside));
  ASSERT_TRUE(config);
  EXPECT_EQ(config->destinations[0].platform, StreamingPlatform::twitch);
  EXPECT_EQ(config->destinations[0].serverURL, u"rtmps://live.twitch.tv:443/app"_s);
  EXPECT_EQ(config->destinations[0].streamKey, u"live_abc-123"_s);
  EXPECT_TRUE(config->enableDualStream);
  EXPECT_EQ(config->destinations[1].platform, StreamingPlatform::custom);
  EXPECT_EQ(config->destinations[1].serverURL, u"rtmp://10.0.0.2:1935/live?token=a/b"_s);
  EXPECT_EQ(config->destinations[1].streamKey, u"second key 456"_s);
}

TEST(LiveSettings, anyMissingOrMistypedKeyFailsTheWholeConfiguration) {
  const QJsonObject good = LiveStreamConfig{}.toJson();
  // Every key of the default object is tried both removed and set to null; either change on its
  // own must fail the whole decode.
  for (const QString& key : good.keys()) {
    QJsonObject missing = good;
    missing.remove(key);
    EXPECT_FALSE(LiveStreamConfig::fromJson(missing)) << key.toStdString();
    QJsonObject nulled = good;
    nulled.insert(key, QJsonValue::Null);
    EXPECT_FALSE(LiveStreamConfig::fromJson(nulled)) << key.toStdString();
  }
  // Each value is close to a valid one but must be refused: the display name YouTube instead of
  // the raw value youtube, a fractional bit rate, a bit rate written as text, a whole bit rate of
  // 3.0e9 (too large, while 99999 is accepted), the number 0 for a bool, a corner name that does
  // not exist and a size fraction written as text.
  const std::pair<QString, QJsonValue> wrong[] = {
      {u"primaryPlatform"_s, u"YouTube"_s}, {u"videoBitrateKbps"_s, 4500.5},  {u"videoBitrateKbps"_s, u"4500"_s},
      {u"videoBitrateKbps"_s, 3.0e9},
      {u"enableDualStream"_s, 0},           {u"webcamCorner"_s, u"center"_s}, {u"webcamSizeFraction"_s, u"0.2"_s},
  };
  for (const auto& [key, value] : wrong) {
    QJsonObject bad = good;
    bad.insert(key, value);
    EXPECT_FALSE(LiveStreamConfig::fromJson(bad)) << key.toStdString();
  }
}
