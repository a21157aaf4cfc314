/*
 * Implements rational media times. Conversions round to the nearest tick, while sums, differences
 * and comparisons first bring both sides to one timescale. Products go through 128-bit integers,
 * so multiplying a value by a timescale cannot overflow before the division.
 */
#include "core/MediaTime.h"

#include <cmath>
#include <numeric>

#include <time.h>

namespace {

using Wide = __int128;

// Rounds numerator / denominator to the nearest integer, halves away from zero.
int64_t roundedQuotient(Wide numerator, Wide denominator) {
  // Moves the sign to the numerator so the rounding below always divides by a positive number.
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  const Wide half = denominator / 2;
  // Integer division truncates toward zero, so adding or subtracting half rounds halves away from
  // zero: 5/2 gives (5+1)/2 = 3, and -5/2 gives (-5-1)/2 = -3.
  const Wide q = numerator >= 0 ? (numerator + half) / denominator : (numerator - half) / denominator;
  return static_cast<int64_t>(q);
}

// The finer of the two timescales when one divides the other, else their
// least common multiple when it fits, else nanoseconds.
int32_t commonTimescale(int32_t a, int32_t b) {
  if (a == b) return a;
  // For example, 600 and 44100 give 88200. Large coprime scales exceed INT32_MAX and fall back to
  // nanoseconds, where the converted values are rounded.
  const int64_t lcm = std::lcm(static_cast<int64_t>(a), static_cast<int64_t>(b));
  if (lcm <= INT32_MAX) return static_cast<int32_t>(lcm);
  return 1'000'000'000;
}

}  // namespace

MediaTime MediaTime::fromSeconds(double seconds, int32_t timescale) {
  if (timescale <= 0 || !std::isfinite(seconds)) return invalid();
  // For example, 1.25 s at timescale 600 gives 750 ticks.
  return {static_cast<int64_t>(std::llround(seconds * timescale)), timescale};
}

MediaTime MediaTime::hostTimeNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // CLOCK_MONOTONIC does not jump when the wall clock is changed.
  return {static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec, 1'000'000'000};
}

double MediaTime::seconds() const {
  return isValid() ? static_cast<double>(value_) / timescale_ : 0.0;
}

MediaTime MediaTime::convertedTo(int32_t timescale) const {
  if (!isValid() || timescale <= 0) return invalid();
  if (timescale == timescale_) return *this;
  // For example, 3 ticks at 1000 converted to 600 gives 1800/1000, which rounds to 2.
  return {roundedQuotient(static_cast<Wide>(value_) * timescale, timescale_), timescale};
}

MediaTime MediaTime::operator+(const MediaTime& other) const {
  if (!isValid() || !other.isValid()) return invalid();
  const int32_t scale = commonTimescale(timescale_, other.timescale_);
  return {convertedTo(scale).value_ + other.convertedTo(scale).value_, scale};
}

MediaTime MediaTime::operator-(const MediaTime& other) const {
  if (!isValid() || !other.isValid()) return invalid();
  const int32_t scale = commonTimescale(timescale_, other.timescale_);
  return {convertedTo(scale).value_ - other.convertedTo(scale).value_, scale};
}

std::strong_ordering MediaTime::operator<=>(const MediaTime& other) const {
  // false ranks below true, so an invalid time ranks below a valid one and two invalid times
  // compare equal.
  if (!isValid() || !other.isValid()) return isValid() <=> other.isValid();
  // Cross-multiplying compares exactly without any rounding; for example, 1/3 against 333/1000
  // compares 1000 with 999.
  return static_cast<Wide>(value_) * other.timescale_ <=> static_cast<Wide>(other.value_) * timescale_;
}
