/*
 * Tests WatermarkConfig's JSON form. It covers the default values, decoding a stored record field
 * by field, and encoding with exactly six keys and the corner as its raw name. It also covers
 * round trips through encoded and decode, and the rejection of a whole record when any key is
 * missing or has the wrong type or value.
 */
#include "core/WatermarkConfig.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(WatermarkConfig, defaults) {
  const WatermarkConfig config;
  EXPECT_FALSE(config.isEnabled);
  EXPECT_EQ(config.customText, u""_s);
  EXPECT_EQ(config.logoImagePath, u""_s);
  EXPECT_EQ(config.corner, WatermarkCorner::topRight);
  EXPECT_EQ(config.opacity, 0.78);
  EXPECT_EQ(config.scalePercent, 100);
  EXPECT_EQ(WatermarkConfig::decode(config.encoded()), config);
}

TEST(WatermarkConfig, decodesAStoredRecordAsItIs) {
  const auto config = WatermarkConfig::decode(
      R"({"isEnabled":true,"customText":"© 김교수","logoImagePath":"/home/u/logo.png",)"
      R"("corner":"bottomLeft","opacity":5,"scalePercent":250.5})");
  ASSERT_TRUE(config);
  EXPECT_TRUE(config->isEnabled);
  EXPECT_EQ(config->customText, u"© 김교수"_s);
  EXPECT_EQ(config->logoImagePath, u"/home/u/logo.png"_s);
  EXPECT_EQ(config->corner, WatermarkCorner::bottomLeft);
  EXPECT_EQ(config->opacity, 5);  // no range check
  // The fraction 250.5 is kept, so decode does not round scalePercent to an integer.
  EXPECT_EQ(config->scalePercent, 250.5);
}

TEST(WatermarkConfig, encodesAllSixKeys) {
  const WatermarkConfig config{true, u"t"_s, u"/l.png"_s, WatermarkCorner::topLeft, 0.5, 80};
  const QJsonObject object = QJsonDocument::fromJson(config.encoded()).object();
  // QJsonObject returns its keys sorted, so this list is alphabetical rather than in field order.
  EXPECT_EQ(object.keys(), (QStringList{u"corner"_s, u"customText"_s, u"isEnabled"_s, u"logoImagePath"_s,
                                        u"opacity"_s, u"scalePercent"_s}));
  EXPECT_EQ(object.value(u"corner"_s).toString(), u"topLeft"_s);
  EXPECT_EQ(object.value(u"opacity"_s).toDouble(), 0.5);
  EXPECT_EQ(WatermarkConfig::decode(config.encoded()), config);
}

TEST(WatermarkConfig, anyMissingOrMistypedKeyFailsTheWholeRecord) {
  const QJsonObject good = QJsonDocument::fromJson(WatermarkConfig{}.encoded()).object();
  // Here Undefined means the key is removed, and any other value overwrites it. Wrong types (a
  // string opacity, a number isEnabled, a bool path) and unknown or wrongly cased corner names
  // must each make fromJson give nothing.
  const std::pair<QString, QJsonValue> badFields[] = {
      {u"scalePercent"_s, QJsonValue::Undefined}, {u"opacity"_s, QJsonValue::Null},
      {u"opacity"_s, u"0.5"_s},                   {u"corner"_s, u"middle"_s},
      {u"corner"_s, u"TopRight"_s},               {u"isEnabled"_s, 0},
      {u"customText"_s, QJsonValue::Undefined},   {u"logoImagePath"_s, false},
  };
  for (const auto& [key, value] : badFields) {
    QJsonObject bad = good;
    if (value.isUndefined()) {
      bad.remove(key);
    } else {
      bad.insert(key, value);
    }
    EXPECT_FALSE(WatermarkConfig::fromJson(bad)) << key.toStdString();
  }
  // decode fails both on valid JSON that is not an object and on text that is not JSON.
  EXPECT_FALSE(WatermarkConfig::decode("[]"));
  EXPECT_FALSE(WatermarkConfig::decode("{"));
}
