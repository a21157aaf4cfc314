/*
 * Checks ToneContinuity::of on two synthetic tones at 48 kHz. A clean signal must show no break
 * and the right levels, a drop in level must not count as a break, and four kinds of damage at 1.5
 * s must each show between one and three breaks near that time.
 */
#include "ToneContinuity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double rate = 48'000;

// 440 Hz at 0.3 and 1000 Hz at 0.2, for `seconds`.
std::vector<float> twoTones(double seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * rate));
  for (size_t n = 0; n < samples.size(); ++n)
    samples[n] = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 440 * double(n) / rate) +
                                    0.2 * std::sin(2 * std::numbers::pi * 1000 * double(n) / rate + 1));
  return samples;
}

// An audible amplitude of 0.2 sets the quiet limit at 0.02.
ToneContinuity measure(const std::vector<float>& samples) { return ToneContinuity::of(samples, {440, 1000}, 0.2); }

TEST(ToneContinuity, steadyTonesAreWholeAndMeasured) {
  const ToneContinuity clean = measure(twoTones(3));
  EXPECT_EQ(clean.breaks(), 0);
  EXPECT_EQ(clean.firstBreakSeconds, -1);
  ASSERT_EQ(clean.tones.size(), 2u);
  EXPECT_NEAR(clean.tones[0].typicalAmplitude, 0.3, 1e-3);
  EXPECT_NEAR(clean.tones[1].typicalAmplitude, 0.2, 1e-3);
}

TEST(ToneContinuity, aVolumeChangeIsNoBreak) {
  std::vector<float> samples = twoTones(3);
  // The tones drop to 0.045 and 0.03, still above 0.02, so phases are still compared and the phase
  // stays continuous.
  for (size_t n = samples.size() / 3; n < samples.size(); ++n) samples[n] *= 0.15f;
  EXPECT_EQ(measure(samples).breaks(), 0);
}

TEST(ToneContinuity, skipsSplicesDropoutsAndInsertedSilenceAreEachOneBreak) {
  const size_t at = 72'000;  // 1.5 s
  std::vector<float> splice = twoTones(3);
  // 2000 samples move 440 Hz by 18⅓ periods, a phase shift of 120 degrees.
  splice.erase(splice.begin() + at, splice.begin() + at + 2'000);  // 42 ms cut out
  std::vector<float> skip = twoTones(3);
  // 24 samples shift 440 Hz by about 79 degrees and 1000 Hz by 180 degrees.
  skip.erase(skip.begin() + at, skip.begin() + at + 24);  // 0.5 ms cut out
  std::vector<float> dropout = twoTones(3);
  // The phase is unchanged, so only the dropout check can see this.
  std::fill(dropout.begin() + at, dropout.begin() + at + 24, 0.0f);  // 0.5 ms silent
  std::vector<float> inserted = twoTones(3);
  inserted.insert(inserted.begin() + at, 48, 0.0f);  // 1 ms of silence put in
  for (const auto* samples : {&splice, &skip, &dropout, &inserted}) {
    const ToneContinuity broken = measure(*samples);
    EXPECT_GE(broken.breaks(), 1);
    // One event can show up as a jump in each tone plus a dropout.
    EXPECT_LE(broken.breaks(), 3) << "one event, seen by each tone at most";
    // 72 000 samples at 48 kHz is 1.5 s.
    EXPECT_NEAR(broken.firstBreakSeconds, 1.5, 0.05);
  }
}

}  // namespace
