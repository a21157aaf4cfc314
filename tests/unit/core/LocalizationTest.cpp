/*
 * Checks how the app language is chosen, stored and read. A store keeps the choice in the settings
 * file under one key. An exact stored en or ko wins; otherwise the first preferred system language
 * decides, with Korean when that list is empty. The preferred list is read once, the first read
 * writes nothing back, and each later set writes the setting. The process-wide language also
 * drives tr, which picks between its Korean and English arguments.
 */
#include "core/Localization.h"
#include "core/SettingsStore.h"

#include "IsolatedEnvironment.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

const QString languageKey = u"Brivora.appLanguage.v1"_s;

class LanguageStoreTest : public IsolatedEnvironment {
 protected:
  SettingsStore settings{root() + u"/settings.ini"_s};
};

}  // namespace

TEST_F(LanguageStoreTest, storedChoiceElseFirstPreferredLanguage) {
  struct Row {
    std::optional<QString> stored;
    QStringList preferred;
    AppLanguage expected;
  };
  // Stored values match case-sensitively, so KO falls through to the preferred list. Only the
  // first preferred entry counts, and its case is ignored: KO-kr gives Korean, while en-US first
  // gives English even with ko-KR next.
  const Row rows[] = {
      {u"en"_s, {u"ko-KR"_s}, AppLanguage::en},
      {u"ko"_s, {u"en-US"_s}, AppLanguage::ko},
      {u"KO"_s, {u"ko-KR"_s}, AppLanguage::ko},
      {u"KO"_s, {u"en-US"_s}, AppLanguage::en},
      {u"ja"_s, {u"ja-JP"_s}, AppLanguage::en},
      {u""_s, {u"en-US"_s, u"ko-KR"_s}, AppLanguage::en},
      {std::nullopt, {u"KO-kr"_s}, AppLanguage::ko},
      {std::nullopt, {u"ko"_s}, AppLanguage::ko},
      {std::nullopt, {}, AppLanguage::ko},
  };
  for (const Row& row : rows) {
    if (row.stored) {
      settings.setString(languageKey, *row.stored);
    } else {
      settings.remove(languageKey);
    }
    LanguageStore store(settings, [&] { return row.preferred; });
    EXPECT_EQ(store.current(), row.expected) << row.stored.value_or(u"<none>"_s).toStdString();
    // The first read decides without writing anything back.
    EXPECT_EQ(settings.string(languageKey), row.stored);
  }
}

TEST_F(LanguageStoreTest, preferredLanguagesAreReadOnlyOnce) {
  int reads = 0;
  QStringList preferred{u"ko-KR"_s};
  LanguageStore store(settings, [&] {
    ++reads;
    return preferred;
  });
  EXPECT_EQ(store.current(), AppLanguage::ko);
  preferred = {u"en-US"_s};
  EXPECT_EQ(store.current(), AppLanguage::ko);
  EXPECT_EQ(reads, 1);
}

TEST_F(LanguageStoreTest, aWriteBeforeTheFirstReadStillInitialisesThenStores) {
  settings.setString(languageKey, u"ko"_s);
  int reads = 0;
  LanguageStore store(settings, [&] {
    ++reads;
    return QStringList{u"ko-KR"_s};
  });
  store.setCurrent(AppLanguage::en);
  EXPECT_EQ(store.current(), AppLanguage::en);
  EXPECT_FALSE(store.isKorean());
  EXPECT_EQ(settings.string(languageKey), u"en"_s);
  // Writing the same value rewrites the setting.
  settings.remove(languageKey);
  store.setCurrent(AppLanguage::en);
  EXPECT_EQ(settings.string(languageKey), u"en"_s);
}

TEST_F(LanguageStoreTest, everyThreadSeesAWrite) {
  LanguageStore store(settings, [] { return QStringList{u"ko"_s}; });
  store.setCurrent(AppLanguage::en);
  bool seenKorean = true;
  std::thread reader([&] { seenKorean = store.isKorean(); });
  reader.join();
  EXPECT_FALSE(seenKorean);
}

TEST_F(LanguageStoreTest, trPicksByTheProcessLanguage) {
  L10n::setCurrent(AppLanguage::ko);
  EXPECT_EQ(tr(u"녹화"_s, u"Record"_s), u"녹화"_s);
  // An empty Korean string is returned as it is, not replaced by the English one.
  EXPECT_EQ(tr(u""_s, u"Record"_s), u""_s);
  EXPECT_TRUE(L10n::isKorean());
  L10n::setCurrent(AppLanguage::en);
  EXPECT_EQ(tr(u"녹화"_s, u"Record"_s), u"Record"_s);
  // Setting the process language also saves it in the shared settings.
  EXPECT_EQ(SettingsStore::shared().string(languageKey), u"en"_s);
}

TEST(AppBrand, namesTheProduct) {
  EXPECT_EQ(AppBrand::fullName, u"Solvane"_s);
  EXPECT_EQ(AppBrand::shortName, u"Solvane"_s);
}
