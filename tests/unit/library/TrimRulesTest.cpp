/*
 * Checks the trimmer's rules: clampedRange keeps a cut inside the recording and at least 0.2 s
 * long, or gives none for an unusable length; usableDuration makes anything but a positive finite
 * time 0; trimmedCopyPath names the copy after the source and the time of day.
 */
#include "library/LosslessMediaTrimmer.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

using namespace Qt::StringLiterals;
using LosslessMediaTrimmer::TrimRange;

namespace LosslessMediaTrimmer {
// In the trimmer's namespace so gtest finds it by argument-dependent lookup when printing a
// TrimRange.
void PrintTo(const TrimRange& range, std::ostream* out) { *out << '[' << range.start << ", " << range.end << ')'; }
}  // namespace LosslessMediaTrimmer

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

}  // namespace

TEST(TrimRules, theRangeStaysInsideTheRecordingAndLastsAtLeastAFifthOfASecond) {
  struct Row {
    double start, end, duration;
    TrimRange range;
  };
  // With length 10, 12 to 15 lies wholly past the end and becomes 9.8 to 10; a range under 0.2 s
  // keeps its start and grows to 0.2 s, even past a 0.1 s recording.
  const Row rows[] = {
      {2, 7, 10, {2, 7}},         // as asked
      {12, 15, 10, {9.8, 10}},    // past the end: its last 0.2 s
      {5, 3, 10, {5, 5.2}},       // end before start
      {-1, 4, 10, {0, 4}},        // before the start
      {0, 0.1, 0.1, {0, 0.2}},    // shorter than the shortest copy
      {3, 3.05, 10, {3, 3.2}},    // too short a range
      {0, 60, 10, {0, 10}},
  };
  for (const Row& row : rows) {
    const auto range = LosslessMediaTrimmer::clampedRange(row.start, row.end, row.duration);
    // Stops at the first row with no range, before it is dereferenced.
    ASSERT_TRUE(range) << row.start << " to " << row.end << " of " << row.duration;
    // Within 1e-9, since 10 − 0.2 is not exact in binary floating point.
    EXPECT_NEAR(range->start, row.range.start, 1e-9) << row.start << " to " << row.end << " of " << row.duration;
    EXPECT_NEAR(range->end, row.range.end, 1e-9) << row.start << " to " << row.end << " of " << row.duration;
  }
}

TEST(TrimRules, anUnknownOrImpossibleLengthGivesNoRange) {
  for (const double duration : {notANumber, infinity, -infinity, 0.0, -5.0}) {
    EXPECT_EQ(LosslessMediaTrimmer::clampedRange(1, 2, duration), std::nullopt) << duration;
  }
}

TEST(TrimRules, onlyARealPlayingTimeIsUsable) {
  struct Row {
    double seconds, usable;
  };
  const Row rows[] = {{12.5, 12.5}, {0.001, 0.001}, {0, 0}, {-1, 0}, {notANumber, 0}, {infinity, 0}, {-infinity, 0}};
  for (const Row& row : rows) EXPECT_EQ(LosslessMediaTrimmer::usableDuration(row.seconds), row.usable) << row.seconds;
}

TEST(TrimRules, theCopyIsNamedAfterTheSourceAndTheTimeOfDay) {
  struct Row {
    QString source;
    QTime now;
    QString copy;
  };
  // The extension is lower-cased and only the last one moves behind the suffix; the time is six
  // zero-padded 24-hour digits, and spaces stay.
  const Row rows[] = {
      {u"/m/Talk.MOV"_s, QTime(9, 30, 15), u"/m/Talk_Trim_093015.mov"_s},
      {u"/m/2025-03-04/talk.final.mp4"_s, QTime(14, 5, 9), u"/m/2025-03-04/talk.final_Trim_140509.mp4"_s},
      {u"/m/Lecture.M4A"_s, QTime(23, 59, 59), u"/m/Lecture_Trim_235959.m4a"_s},
      {u"/m/a b.m4v"_s, QTime(0, 0, 0), u"/m/a b_Trim_000000.m4v"_s},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(LosslessMediaTrimmer::trimmedCopyPath(row.source, row.now), row.copy) << row.source.toStdString();
  }
}
