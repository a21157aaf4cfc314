/*
 * Tests the sound trigger's helpers: a credit that rises on ticks at or above the threshold and
 * falls on quieter ones until it reaches the hold time, a lower bar for sound inside a clip, and
 * the localized duration and notice texts in Korean and English.
 */
#include "core/Localization.h"
#include "model/automation/SoundTrigger.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Ticks until the credit reaches the hold time, for a repeating level pattern.
int ticksUntilStart(const std::vector<double>& pattern, double threshold, double hold) {
  // Each row's pattern is replayed from zero credit, one level per tick.
  double credit = 0;
  // Gives up after 1000 ticks and returns -1 when the hold time is never reached.
  for (int tick = 1; tick <= 1000; ++tick) {
    // The modulo repeats the pattern, so a pattern of two levels alternates sound and quiet.
    credit = SoundTrigger::nextSoundCredit(credit, pattern[(tick - 1) % pattern.size()], threshold);
    if (credit >= hold) return tick;
  }
  return -1;
}

}  // namespace

TEST(SoundTrigger, creditReachesTheHoldTimeAfterTheExpectedTicks) {
  struct Row {
    const char* what;
    std::vector<double> pattern;
    double hold;
    int ticks;
  };
  const double threshold = 0.042;
  // The rows fit a rise of 0.25 per sounding tick: 6 × 0.25 reaches 1.5. Alternating with the 0.15
  // quiet drop nets 0.1 per pair, so after 26 ticks the credit is 1.3 and the 27th brings it to
  // 1.55.
  const Row rows[] = {
      {"continuous sound, default hold", {0.3}, 1.5, 6},
      {"a level equal to the threshold is sound", {0.042}, 1.5, 6},
      {"hold 0.5 s", {0.3}, 0.5, 2},
      {"hold 0.3 s", {0.3}, 0.3, 2},
      {"hold 3 s", {0.3}, 3.0, 12},
      {"sound on every other tick", {0.3, 0.0}, 1.5, 27},
  };
  for (const Row& row : rows) EXPECT_EQ(ticksUntilStart(row.pattern, threshold, row.hold), row.ticks) << row.what;
}

TEST(SoundTrigger, quietTakesCreditAwayButNeverBelowZero) {
  // Just under the threshold is quiet: 1.0 loses 0.15.
  EXPECT_DOUBLE_EQ(SoundTrigger::nextSoundCredit(1.0, 0.0419, 0.042), 0.85);
  // 0.1 minus 0.15 would go negative, so the credit stops at zero.
  EXPECT_DOUBLE_EQ(SoundTrigger::nextSoundCredit(0.1, 0.0, 0.042), 0.0);
  EXPECT_DOUBLE_EQ(SoundTrigger::nextSoundCredit(0.0, 0.0, 0.042), 0.0);
}

TEST(SoundTrigger, insideAClipEightyPercentOfTheThresholdIsSound) {
  // 80% of 0.042 is 0.0336, which counts as sound; 0.0335 falls just below it.
  EXPECT_TRUE(SoundTrigger::isSoundInClip(0.8 * 0.042, 0.042));
  EXPECT_TRUE(SoundTrigger::isSoundInClip(0.04, 0.042));
  EXPECT_FALSE(SoundTrigger::isSoundInClip(0.0335, 0.042));
  EXPECT_FALSE(SoundTrigger::isSoundInClip(0.0, 0.042));
}

TEST(SoundTrigger, durationTextsAndNoticesInBothLanguages) {
  struct Row {
    int seconds;
    QString korean;
    QString english;
  };
  // Below a minute the text is in seconds; from 60 on it is in whole minutes rounded down, so 90
  // seconds reads as 1 minute.
  const Row rows[] = {
      {1, u"1초"_s, u"1 second"_s},   {15, u"15초"_s, u"15 seconds"_s}, {59, u"59초"_s, u"59 seconds"_s},
      {60, u"1분"_s, u"1 minute"_s},  {90, u"1분"_s, u"1 minute"_s},    {120, u"2분"_s, u"2 minutes"_s},
      {300, u"5분"_s, u"5 minutes"_s},
  };
  // The language in force before the test is restored at its end.
  const AppLanguage before = L10n::current();
  for (const Row& row : rows) {
    L10n::setCurrent(AppLanguage::ko);
    EXPECT_EQ(SoundTrigger::durationText(row.seconds), row.korean) << row.seconds;
    L10n::setCurrent(AppLanguage::en);
    EXPECT_EQ(SoundTrigger::durationText(row.seconds), row.english) << row.seconds;
  }

  L10n::setCurrent(AppLanguage::ko);
  EXPECT_EQ(SoundTrigger::armedNotice(30),
            u"✨ AI 소리 감지 켜짐: 강의 소리가 나면 자동 녹화하고, 30초간 조용하면 쉬는 시간으로 판단해 자동 저장합니다!"_s);
  EXPECT_EQ(SoundTrigger::clipSavedNotice(120),
            u"✨ 2분 이상 소리가 없어 쉬는 시간으로 판단하고 영상을 저장했습니다. 다음 수업 소리를 대기합니다!"_s);
  L10n::setCurrent(AppLanguage::en);
  EXPECT_EQ(SoundTrigger::armedNotice(30),
            u"✨ AI sound detection on: lecture sound starts a recording, and after 30 seconds of silence it is saved "
            u"as a break!"_s);
  EXPECT_EQ(SoundTrigger::clipSavedNotice(60),
            u"✨ No sound for 1 minute: taken as a break, the video was saved. Waiting for the next class!"_s);
  L10n::setCurrent(before);
}
