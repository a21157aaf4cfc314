#include "BenchFigures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

Spread spreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  const double median = values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
  return {median, values.front(), values.back()};
}

FileFrames framesAt(const std::vector<int64_t>& times, double secondsPerUnit, int fps) {
  FileFrames found;
  if (times.empty() || fps <= 0) return found;
  const auto [first, last] = std::minmax_element(times.begin(), times.end());
  found.frames = static_cast<int>(times.size());
  found.span = static_cast<double>(*last - *first) * secondsPerUnit + 1.0 / fps;
  // Where in the frame interval the pictures fall on the whole: the mean of
  // their places on the interval taken as a circle, so that a picture that
  // came half an interval late, the first one too, moves the grid by little.
  std::vector<double> intervalsIn;
  double sine = 0;
  double cosine = 0;
  for (const int64_t time : times) {
    const double at = static_cast<double>(time - *first) * secondsPerUnit * fps;
    intervalsIn.push_back(at);
    sine += std::sin(2 * std::numbers::pi * at);
    cosine += std::cos(2 * std::numbers::pi * at);
  }
  const double phase = std::atan2(sine, cosine) / (2 * std::numbers::pi);
  // Each picture stands for the frame interval of that grid it falls in.
  std::set<int64_t> intervals;
  for (const double at : intervalsIn) intervals.insert(std::llround(at - phase));
  found.intervalsShown = static_cast<int>(intervals.size());
  found.lost = static_cast<int>(*intervals.rbegin() - *intervals.begin() + 1) - found.intervalsShown;
  return found;
}
