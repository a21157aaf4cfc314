#pragma once

#include <cstdint>
#include <vector>

// The arithmetic of the recording benchmarks, apart from what they run.

// One figure over a benchmark's rounds: its middle value and its range.
struct Spread {
  double median = 0;
  double least = 0;
  double most = 0;
};
// All zero for no values; the median of an even count is the mean of the
// middle two.
Spread spreadOf(std::vector<double> values);

// The pictures of a video track, the time from its first to the end of its
// last, and the changed pictures it lost: the frame intervals of that span
// that hold no picture. A grabber that woke late and then grabbed back to
// back to catch up has the frames, not the moments between, so counting
// frames alone would not see those.
struct FileFrames {
  int frames = 0;
  double span = 0;
  int intervalsShown = 0;
  int lost = 0;
};
// From the presentation times of a track's pictures, in units of
// `secondsPerUnit`, recorded at `fps`.
FileFrames framesAt(const std::vector<int64_t>& times, double secondsPerUnit, int fps);
