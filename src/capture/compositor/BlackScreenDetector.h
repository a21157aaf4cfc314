#pragma once

#include "capture/engine/FrameProcessing.h"

#include <functional>

// Notices from the frames themselves that the capture is black (recording
// permission off, protected video playing). It samples 225 pixels at most
// every 1.5 s and calls the picture black only after three such looks in a
// row found it black. Used on the writer queue only; it has no lock.
class BlackScreenDetector final : public BlackFrameDetection {
 public:
  using Clock = std::function<double()>;  // seconds, monotonic

  explicit BlackScreenDetector(Clock clock = monotonicSeconds);

  bool inspect(const PixelBuffer& frame) override;
  void reset() override;

  static double monotonicSeconds();

  static constexpr double checkInterval = 1.5;

 private:
  bool verdict() const { return consecutiveBlackChecks_ > 2; }
  bool looksBlack(const PixelBuffer& frame) const;

  Clock clock_;
  int consecutiveBlackChecks_ = 0;
  // Minus infinity until the first check, so that it runs at once whatever
  // the clock reads.
  double lastCheckTime_;
};
