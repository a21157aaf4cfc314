#include "capture/compositor/BlackScreenDetector.h"

#include <chrono>
#include <limits>

namespace {

constexpr int gridDivisions = 16;  // 15 x 15 sample points inside the frame
constexpr int largestSkippedSide = 16;
constexpr uint8_t brightestBlackByte = 5;  // per colour channel
constexpr int nonBlackSamplesForPicture = 3;

constexpr double never = -std::numeric_limits<double>::infinity();

}  // namespace

BlackScreenDetector::BlackScreenDetector(Clock clock) : clock_(std::move(clock)), lastCheckTime_(never) {}

double BlackScreenDetector::monotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BlackScreenDetector::reset() {
  consecutiveBlackChecks_ = 0;
  lastCheckTime_ = never;
}

bool BlackScreenDetector::inspect(const PixelBuffer& frame) {
  const double now = clock_();
  if (now - lastCheckTime_ < checkInterval) return verdict();
  // The check is used up even when the frame cannot be examined.
  lastCheckTime_ = now;
  if (!frame.data() || frame.width() <= largestSkippedSide || frame.height() <= largestSkippedSide) return false;
  if (!looksBlack(frame)) {
    consecutiveBlackChecks_ = 0;
    return false;
  }
  ++consecutiveBlackChecks_;
  return verdict();
}

// A couple of bright pixels (a cursor, a notification dot) do not make a
// picture; three do.
bool BlackScreenDetector::looksBlack(const PixelBuffer& frame) const {
  const uint8_t* bytes = frame.data();
  const int64_t width = frame.width();
  const int64_t height = frame.height();
  const int64_t bytesPerRow = frame.bytesPerRow();
  int nonBlack = 0;
  for (int column = 1; column < gridDivisions; ++column) {
    for (int row = 1; row < gridDivisions; ++row) {
      const int64_t x = width * column / gridDivisions;
      const int64_t y = height * row / gridDivisions;
      const uint8_t* bgr = bytes + y * bytesPerRow + x * 4;
      if (bgr[0] > brightestBlackByte || bgr[1] > brightestBlackByte || bgr[2] > brightestBlackByte) {
        if (++nonBlack == nonBlackSamplesForPicture) return false;
      }
    }
  }
  return true;
}
