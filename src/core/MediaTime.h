#pragma once

#include <compare>
#include <cstdint>

// A presentation time as a rational number of seconds (value / timescale), so
// that sample counts and frame times add up without rounding drift. An
// invalid time stands for "no time yet".
class MediaTime {
 public:
  constexpr MediaTime() = default;
  constexpr MediaTime(int64_t value, int32_t timescale) : value_(value), timescale_(timescale) {}

  static constexpr MediaTime invalid() { return {}; }
  static constexpr MediaTime zero() { return {0, 1}; }
  // Nearest tick of the given timescale.
  static MediaTime fromSeconds(double seconds, int32_t timescale);
  // The monotonic clock every capture source stamps its samples with.
  static MediaTime hostTimeNow();

  constexpr bool isValid() const { return timescale_ > 0; }
  constexpr int64_t value() const { return value_; }
  constexpr int32_t timescale() const { return timescale_; }
  double seconds() const;
  // The same instant in another timescale, rounded to the nearest tick.
  MediaTime convertedTo(int32_t timescale) const;

  // Arithmetic on invalid times gives an invalid time.
  MediaTime operator+(const MediaTime& other) const;
  MediaTime operator-(const MediaTime& other) const;
  // Invalid times compare equal to each other and below every valid time.
  std::strong_ordering operator<=>(const MediaTime& other) const;
  bool operator==(const MediaTime& other) const { return (*this <=> other) == 0; }

 private:
  int64_t value_ = 0;
  int32_t timescale_ = 0;
};
