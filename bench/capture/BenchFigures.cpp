#include "BenchFigures.h"

#include <algorithm>
#include <cmath>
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
  // Each picture stands for the frame interval its time falls nearest to.
  std::set<int64_t> intervals;
  for (const int64_t time : times) {
    intervals.insert(std::llround(static_cast<double>(time - *first) * secondsPerUnit * fps));
  }
  found.intervalsShown = static_cast<int>(intervals.size());
  found.lost = static_cast<int>(std::lround(found.span * fps)) - found.intervalsShown;
  return found;
}
