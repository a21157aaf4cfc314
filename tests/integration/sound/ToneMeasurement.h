#pragma once

#include "CaptureRecorder.h"

#include <vector>

// The loud stretch of one channel of captured audio: from the first sample
// above a threshold to the last, less 20 ms at each end where the tone
// ramps in and out through the server's resampler.
struct ToneMeasurement {
  double seconds = 0;
  double rms = 0;
  double frequency = 0;  // from the count of upward zero crossings

  static ToneMeasurement of(const std::vector<float>& samples, double sampleRate);
};

// One channel of interleaved float buffers, end to end.
std::vector<float> channelSamples(const std::vector<CaptureRecorder::Received>& buffers, int channel);
