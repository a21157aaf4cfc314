/*
 * Checks formatDuration: seconds round to the nearest whole second with halves going up, so 0.5
 * gives 00:01 and 3599.5 reaches 3600 and gains an hour field; hours are neither padded nor
 * capped, as 360000 gives 100:00:00; negative lengths, NaN and infinity all read 00:00.
 */
#include "library/DurationText.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

TEST(DurationText, roundsToTheSecondAndShowsHoursOnlyFromOneHourOn) {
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

TEST(DurationText, aLengthThatIsNoNumberReadsAsNone) {
  EXPECT_EQ(formatDuration(std::numeric_limits<double>::quiet_NaN()), u"00:00"_s);
  EXPECT_EQ(formatDuration(std::numeric_limits<double>::infinity()), u"00:00"_s);
}
