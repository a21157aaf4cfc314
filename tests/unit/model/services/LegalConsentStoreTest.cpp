/*
 * Checks how legal-terms consent is stored in the shared settings. Creating the store only reads
 * the flag and date keys. Accepting writes the flag as true and the local time as "yyyy-MM-dd
 * HH:mm:ss", and emits the flag signal before the date signal. prepareSettingsFile starts a test
 * from a file as an earlier run left it, and a second store over the same settings plays the next
 * launch.
 */
#include "IsolatedEnvironment.h"
#include "core/SettingsStore.h"
#include "model/services/LegalConsentStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

class LegalConsentStoreTest : public IsolatedEnvironment {
 protected:
  // Writes the settings file as another run of the program left it.
  void prepareSettingsFile(const QByteArray& generalSection) {
    // The folder of the settings file may not exist yet in the temporary home.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsFile()).path()));
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[General]\n" + generalSection);
    file.close();
    // Points the shared store at the file just written, so it reads the prepared contents.
    SettingsStore::shared().useFile(settingsFile());
  }

  SettingsStore& settings() { return SettingsStore::shared(); }
};

TEST_F(LegalConsentStoreTest, creationReadsWhatIsStored) {
  struct Row {
    QByteArray stored;
    bool accepted;
    std::optional<QString> date;
  };
  // Rows: an empty section, a false flag, a flag without a date, both keys, and a date without a
  // flag. The last row shows that the flag and the date are read on their own.
  const Row rows[] = {
      {"", false, std::nullopt},
      {"Brivora.eulaAccepted.v2=false\n", false, std::nullopt},
      {"Brivora.eulaAccepted.v2=true\n", true, std::nullopt},
      {"Brivora.eulaAccepted.v2=true\nBrivora.eulaAcceptedDate.v2=2026-03-03 14:05:09\n", true,
       u"2026-03-03 14:05:09"_s},
      {"Brivora.eulaAcceptedDate.v2=2025-12-31 23:59:59\n", false, u"2025-12-31 23:59:59"_s},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored.toStdString());
    prepareSettingsFile(row.stored);

    const LegalConsentStore store{settings()};

    EXPECT_EQ(store.hasAcceptedLegalTerms(), row.accepted);
    if (row.date) {
      EXPECT_EQ(store.acceptedTermsDateText(), *row.date);
    } else {
      // A missing date must come back as a null string, not just an empty one.
      EXPECT_TRUE(store.acceptedTermsDateText().isNull());
    }
  }
}

// The test starts from empty settings, and a new store must not create either key.
TEST_F(LegalConsentStoreTest, creationWritesNothing) {
  const LegalConsentStore store{settings()};

  EXPECT_FALSE(settings().contains(u"Brivora.eulaAccepted.v2"_s));
  EXPECT_FALSE(settings().contains(u"Brivora.eulaAcceptedDate.v2"_s));
}

TEST_F(LegalConsentStoreTest, acceptingStoresTheFlagAndTheLocalTime) {
  LegalConsentStore store{settings()};
  // One second of margin on each side, because the stored text keeps only whole seconds.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

  store.acceptLegalTermsNow();

  const QDateTime after = QDateTime::currentDateTime().addSecs(1);
  const std::optional<QString> stored = settings().string(u"Brivora.eulaAcceptedDate.v2"_s);
  ASSERT_TRUE(stored);
  EXPECT_TRUE(QRegularExpression(u"^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"_s).match(*stored).hasMatch()) << stored->toStdString();
  const QDateTime storedTime = QDateTime::fromString(*stored, u"yyyy-MM-dd HH:mm:ss"_s);
  EXPECT_TRUE(storedTime >= before && storedTime <= after) << stored->toStdString();
  EXPECT_EQ(settings().string(u"Brivora.eulaAccepted.v2"_s), u"true"_s);
  EXPECT_TRUE(settings().boolValue(u"Brivora.eulaAccepted.v2"_s));
  EXPECT_TRUE(store.hasAcceptedLegalTerms());
  EXPECT_EQ(store.acceptedTermsDateText(), *stored);

  // A new store over the same settings reads back what the first one wrote.
  const LegalConsentStore nextLaunch{settings()};
  EXPECT_TRUE(nextLaunch.hasAcceptedLegalTerms());
  EXPECT_EQ(nextLaunch.acceptedTermsDateText(), *stored);
}

TEST_F(LegalConsentStoreTest, acceptingAgainReplacesTheDate) {
  prepareSettingsFile("Brivora.eulaAccepted.v2=true\nBrivora.eulaAcceptedDate.v2=2020-01-02 03:04:05\n");
  LegalConsentStore store{settings()};

  store.acceptLegalTermsNow();

  EXPECT_TRUE(store.hasAcceptedLegalTerms());
  // The earlier stored date is overwritten by the time of the new acceptance.
  EXPECT_NE(store.acceptedTermsDateText(), u"2020-01-02 03:04:05"_s);
  EXPECT_EQ(settings().string(u"Brivora.eulaAcceptedDate.v2"_s), store.acceptedTermsDateText());
  EXPECT_TRUE(settings().boolValue(u"Brivora.eulaAccepted.v2"_s));
}

TEST_F(LegalConsentStoreTest, acceptingPublishesTheFlagThenTheDate) {
  LegalConsentStore store{settings()};
  QStringList published;
  // The handler checks that the new flag is already readable when the signal arrives.
  QObject::connect(&store, &LegalConsentStore::hasAcceptedLegalTermsChanged, [&] {
    published << u"flag"_s;
    EXPECT_TRUE(store.hasAcceptedLegalTerms());
  });
  QObject::connect(&store, &LegalConsentStore::acceptedTermsDateTextChanged, [&] {
    published << u"date"_s;
    EXPECT_FALSE(store.acceptedTermsDateText().isEmpty());
  });

  store.acceptLegalTermsNow();
  // A second acceptance publishes both signals again, even though the flag was already true.
  store.acceptLegalTermsNow();

  EXPECT_EQ(published, (QStringList{u"flag"_s, u"date"_s, u"flag"_s, u"date"_s}));
}

TEST_F(LegalConsentStoreTest, dateTextUsesTheTwentyFourHourClock) {
  struct Row {
    QDateTime moment;
    QString text;
  };
  const Row rows[] = {
      {QDateTime(QDate(2026, 3, 3), QTime(14, 5, 9)), u"2026-03-03 14:05:09"_s},
      {QDateTime(QDate(2026, 12, 31), QTime(0, 0, 0)), u"2026-12-31 00:00:00"_s},
      {QDateTime(QDate(999, 1, 1), QTime(23, 59, 59, 999)), u"0999-01-01 23:59:59"_s},
  };
  for (const Row& row : rows) EXPECT_EQ(LegalConsentStore::dateText(row.moment), row.text);
}

}  // namespace
