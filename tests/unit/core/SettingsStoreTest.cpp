/*
 * Tests SettingsStore as a key-value store kept in an INI text file. The shared instance lives
 * under the isolated config folder, and absent keys read as defaults. The typed readers convert
 * stored text in set ways, and writes and removals reach the file, where a second store on the
 * same path sees them. Keys are written verbatim, and a file with garbage lines still yields its
 * readable keys and accepts new writes.
 */
#include "core/SettingsStore.h"

#include "IsolatedEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
class SettingsStoreTest : public IsolatedEnvironment {};
}  // namespace

TEST_F(SettingsStoreTest, livesUnderTheIsolatedConfigFolder) {
  EXPECT_EQ(SettingsStore::shared().filePath(), root() + u"/config/brivora/settings.ini"_s);
}

TEST_F(SettingsStoreTest, absentKeysReadAsNothing) {
  SettingsStore& store = SettingsStore::shared();
  // The numeric and bool readers give false or zero for an absent key, while string and data give
  // an empty optional.
  EXPECT_FALSE(store.contains(u"Brivora.fps"_s));
  EXPECT_FALSE(store.boolValue(u"Brivora.fps"_s));
  EXPECT_EQ(store.integerValue(u"Brivora.fps"_s), 0);
  EXPECT_EQ(store.doubleValue(u"Brivora.fps"_s), 0.0);
  EXPECT_FALSE(store.string(u"Brivora.fps"_s));
  EXPECT_FALSE(store.data(u"Brivora.fps"_s));
}

TEST_F(SettingsStoreTest, typedReadersConvertNumbersAndNumericText) {
  SettingsStore& store = SettingsStore::shared();
  struct Row {
    QString stored;
    bool asBool;
    long long asInt;
    double asDouble;
  };
  // Worked conversions: "1.9" gives integer 1 (truncated, not rounded), true and 1.9. " 2.5 "
  // converts despite its spaces. "true" reads as 1. "nan", "1e400" (beyond the double range),
  // "abc" and the empty text all read as false and 0.
  const Row rows[] = {
      {u"60"_s, true, 60, 60},        {u"0"_s, false, 0, 0},         {u"1.9"_s, true, 1, 1.9},
      {u"-5"_s, true, -5, -5},        {u"true"_s, true, 1, 1},       {u"false"_s, false, 0, 0},
      {u"abc"_s, false, 0, 0},        {u""_s, false, 0, 0},          {u" 2.5 "_s, true, 2, 2.5},
      {u"nan"_s, false, 0, 0},        {u"1e400"_s, false, 0, 0},
  };
  for (const Row& row : rows) {
    store.setString(u"Brivora.key"_s, row.stored);
    EXPECT_TRUE(store.contains(u"Brivora.key"_s));
    EXPECT_EQ(store.boolValue(u"Brivora.key"_s), row.asBool) << row.stored.toStdString();
    EXPECT_EQ(store.integerValue(u"Brivora.key"_s), row.asInt) << row.stored.toStdString();
    EXPECT_EQ(store.doubleValue(u"Brivora.key"_s), row.asDouble) << row.stored.toStdString();
  }
}

TEST_F(SettingsStoreTest, valuesSurviveANewStoreOnTheSameFile) {
  SettingsStore& store = SettingsStore::shared();
  // The JSON carries Korean text, escaped quotes, a comma, a semicolon and an equals sign, which
  // an INI line could misread, and it must come back byte for byte.
  const QByteArray json = R"({"a":"한국어, \"quoted\"; semi=colon","b":[1,2]})";
  store.setBool(u"Brivora.useHEVC"_s, true);
  store.setInteger(u"Brivora.fps"_s, 60);
  store.setDouble(u"Brivora.aiSoundThreshold"_s, 0.042);
  store.setString(u"Brivora.fileNamePrefix"_s, u"수업녹화"_s);
  store.setData(u"Brivora.watermarkConfig.v1"_s, json);
  // An empty string is kept as a present empty value, not turned into an absent key.
  store.setString(u"Brivora.empty"_s, u""_s);

  SettingsStore reopened(store.filePath());
  EXPECT_TRUE(reopened.boolValue(u"Brivora.useHEVC"_s));
  EXPECT_EQ(reopened.integerValue(u"Brivora.fps"_s), 60);
  EXPECT_EQ(reopened.doubleValue(u"Brivora.aiSoundThreshold"_s), 0.042);
  EXPECT_EQ(reopened.string(u"Brivora.fileNamePrefix"_s), u"수업녹화"_s);
  EXPECT_EQ(reopened.data(u"Brivora.watermarkConfig.v1"_s), json);
  EXPECT_EQ(reopened.string(u"Brivora.empty"_s), u""_s);

  store.remove(u"Brivora.fps"_s);
  // remove reaches the file, because a fresh store on the path no longer sees the key.
  EXPECT_FALSE(SettingsStore(store.filePath()).contains(u"Brivora.fps"_s));
}

TEST_F(SettingsStoreTest, keysAreKeptVerbatimInTheFile) {
  SettingsStore& store = SettingsStore::shared();
  store.setInteger(u"Brivora.fps"_s, 30);
  // Both a dotted key and an underscored key must appear in the file exactly as given.
  store.setBool(u"didClearStaleScreenPermission_v212"_s, true);
  QFile file(store.filePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("Brivora.fps=30")) << text.constData();
  EXPECT_TRUE(text.contains("didClearStaleScreenPermission_v212=true")) << text.constData();
}

TEST_F(SettingsStoreTest, aDamagedFileKeepsItsReadableKeys) {
  const QString path = root() + u"/damaged.ini"_s;
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The file mixes valid lines with control bytes, a line without an equals sign and a broken
  // section header.
  file.write("[General]\nBrivora.fps=60\n\x01\x02 garbage without equals\n[[[\nBrivora.useHEVC=true\n");
  file.close();
  SettingsStore store(path);
  EXPECT_EQ(store.integerValue(u"Brivora.fps"_s), 60);
  // Writing to the damaged file still works, and the new value survives a reopen.
  store.setInteger(u"Brivora.nextSequenceNumber"_s, 3);
  EXPECT_EQ(SettingsStore(path).integerValue(u"Brivora.nextSequenceNumber"_s), 3);
}
