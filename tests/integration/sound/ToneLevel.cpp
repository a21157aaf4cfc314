/*
 * Gives the amplitude of one frequency in a stretch of samples by correlating it with a sine and a
 * cosine. A longer run is measured as the median of that amplitude over its whole tenths of a
 * second.
 */
#include "ToneLevel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

double amplitudeAt(std::span<const float> samples, double frequency, double sampleRate) {
  // An empty stretch gives 0 and avoids dividing by zero.
  if (samples.empty()) return 0;
  double sine = 0, cosine = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const double phase = 2 * std::numbers::pi * frequency * static_cast<double>(i) / sampleRate;
    sine += samples[i] * std::sin(phase);
    cosine += samples[i] * std::cos(phase);
  }
  // A 0.3 sine at 440 Hz over 0.1 s, which is 44 whole periods, returns 0.3.
  return 2 * std::hypot(sine, cosine) / static_cast<double>(samples.size());
}

double typicalAmplitude(std::span<const float> samples, double frequency, double sampleRate, double fromSeconds,
                        double toSeconds) {
  const auto tenth = static_cast<size_t>(sampleRate / 10);
  // Negative bounds clamp to 0, and the end clamps to the samples there are.
  const auto end = std::min(samples.size(), static_cast<size_t>(std::max(toSeconds, 0.0) * sampleRate));
  std::vector<double> amplitudes;
  // Only whole tenths count: from 0 to 0.35 s at 48 kHz gives three blocks of 4800 samples.
  for (auto begin = static_cast<size_t>(std::max(fromSeconds, 0.0) * sampleRate); begin + tenth <= end;
       begin += tenth)
    amplitudes.push_back(amplitudeAt(samples.subspan(begin, tenth), frequency, sampleRate));
  if (amplitudes.empty()) return 0;
  const auto middle = amplitudes.begin() + static_cast<std::ptrdiff_t>(amplitudes.size() / 2);
  std::nth_element(amplitudes.begin(), middle, amplitudes.end());
  // For an even count, the upper of the two middle values.
  return *middle;
}
