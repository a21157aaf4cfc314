/*
 * Checks the library's texts: formatDuration with the same rows as the DurationText tests, how
 * formatFileSize picks its unit and decimals, and formatModifiedDate shown in local time to the
 * minute.
 */
#include "library/LibraryTexts.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

TEST(LibraryTexts, durationRoundsToTheSecondAndShowsHoursOnlyFromOneHourOn) {
  struct Row {
    double seconds;
    QString text;
  };
  const Row rows[] = {
      {0, u"00:00"_s},        {0.49, u"00:00"_s},       {0.5, u"00:01"_s},       {59.4, u"00:59"_s},
      {59.5, u"01:00"_s},     {61, u"01:01"_s},         {754.2, u"12:34"_s},     {3599.4, u"59:59"_s},
      {3599.5, u"1:00:00"_s}, {3661, u"1:01:01"_s},     {36000, u"10:00:00"_s},  {-3, u"00:00"_s},
      {-0.4, u"00:00"_s},     {360000, u"100:00:00"_s},
  };
  for (const Row& row : rows) EXPECT_EQ(formatDuration(row.seconds), row.text) << row.seconds;
}

TEST(LibraryTexts, durationThatIsNoNumberReadsAsNone) {
  EXPECT_EQ(formatDuration(std::numeric_limits<double>::quiet_NaN()), u"00:00"_s);
  EXPECT_EQ(formatDuration(std::numeric_limits<double>::infinity()), u"00:00"_s);
}

TEST(LibraryTexts, sizeSwitchesUnitsAtOneMegabyteAndOneGigabyte) {
  struct Row {
    qint64 bytes;
    QString text;
  };
  // Below 1 MB sizes show whole KB, halves going to the even number (1536 gives 2, 2560 also 2)
  // and never under 1 KB, so 0 reads 1 KB; MB take one decimal, GB two, and no larger unit
  // follows, so 1099511627776 reads 1024.00 GB.
  const Row rows[] = {
      {0, u"1 KB"_s},           {512, u"1 KB"_s},           {1536, u"2 KB"_s},
      {2560, u"2 KB"_s},        {1048575, u"1024 KB"_s},    {1048576, u"1.0 MB"_s},
      {1572864, u"1.5 MB"_s},   {1073741823, u"1024.0 MB"_s}, {1073741824, u"1.00 GB"_s},
      {5905580032, u"5.50 GB"_s}, {1099511627776, u"1024.00 GB"_s},
  };
  for (const Row& row : rows) EXPECT_EQ(formatFileSize(row.bytes), row.text) << row.bytes;
}

TEST(LibraryTexts, sizeKeepsItsDecimalPointInACommaLocale) {
  // The default locale is restored before the check, so a failing expectation does not leave later
  // tests in a German locale, where 1.5 would be written 1,5.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const QString text = formatFileSize(1572864);
  QLocale::setDefault(before);
  EXPECT_EQ(text, u"1.5 MB"_s);
}

TEST(LibraryTexts, dateIsLocalTimeToTheMinute) {
  struct Row {
    QDateTime date;
    QString text;
  };
  // Seconds are cut off rather than rounded, as 09:05:59 shows 09:05.
  const Row rows[] = {
      {QDateTime(QDate(2025, 3, 4), QTime(9, 5, 59)), u"2025-03-04 09:05"_s},
      {QDateTime(QDate(2024, 12, 31), QTime(23, 0)), u"2024-12-31 23:00"_s},
      {QDateTime(QDate(2026, 1, 2), QTime(0, 0)), u"2026-01-02 00:00"_s},
      // A time given in another zone is shown in local time.
      {QDateTime(QDate(2025, 6, 1), QTime(12, 30)).toUTC(), u"2025-06-01 12:30"_s},
  };
  for (const Row& row : rows) EXPECT_EQ(formatModifiedDate(row.date), row.text) << row.text.toStdString();
}
