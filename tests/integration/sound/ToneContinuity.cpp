/*
 * Measures each tone's Fourier sum per 5 ms block, then adds five neighbouring blocks into
 * overlapping 25 ms windows that step by one block. Two checks run over those windows. Phase jumps
 * compare each window with the window 25 ms later. Dropouts compare the middle block of each
 * window with the tones rebuilt from that window's measure. Flagged windows that lie close
 * together are merged into one run, and the earliest flagged window from either check gives
 * firstBreakSeconds.
 */
#include "ToneContinuity.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

constexpr double jumpRadians = 20.0 * std::numbers::pi / 180.0;
constexpr double dropoutShare = 0.25;
constexpr double quietShare = 0.1;
constexpr double steadyShare = 0.2;
// Blocks of 5 ms; a measure spans five of them.
constexpr int blocksPerWindow = 5;

// Brings the difference into [-π, π], so a change of 350 degrees counts as -10 degrees.
double wrapped(double radians) { return std::remainder(radians, 2 * std::numbers::pi); }

// Counts runs of flagged indices: flags closer than `gap` belong to one run.
// Returns the number of runs and sets `first` to the first flagged index.
int runsOf(const std::vector<size_t>& flagged, size_t gap, size_t& first) {
  int runs = 0;
  for (size_t i = 0; i < flagged.size(); ++i)
    if (i == 0 || flagged[i] - flagged[i - 1] > gap) ++runs;
  // first is only ever lowered, so jumps and dropouts share one earliest index across calls.
  if (!flagged.empty()) first = std::min(first, flagged.front());
  return runs;
}

}  // namespace

int ToneContinuity::breaks() const {
  int count = dropouts;
  for (const Tone& tone : tones) count += tone.phaseJumps;
  return count;
}

std::string ToneContinuity::described() const {
  std::string text;
  for (const Tone& tone : tones)
    text += std::to_string(int(tone.frequency)) + " Hz: " + std::to_string(tone.phaseJumps) + " jumps; ";
  return text + std::to_string(dropouts) + " dropouts, first break at " + std::to_string(firstBreakSeconds) + " s";
}

ToneContinuity ToneContinuity::of(std::span<const float> samples, const std::vector<double>& frequencies,
                                  double audibleAmplitude, double sampleRate) {
  // At 48 kHz, a block is 240 samples (5 ms) and a window is 1200 samples (25 ms).
  const auto block = static_cast<size_t>(sampleRate / 200);
  const size_t window = blocksPerWindow * block;
  const size_t blocks = samples.size() / block;
  ToneContinuity result;
  // Under five whole blocks, the result has no tones, no breaks and -1 as the first break.
  if (blocks < blocksPerWindow) return result;
  // 3 s gives 600 blocks and 596 windows.
  const size_t windows = blocks - blocksPerWindow + 1;

  // Each tone's Fourier sum over each block, on the absolute sample index.
  std::vector<std::vector<std::complex<double>>> blockSums(frequencies.size());
  for (size_t t = 0; t < frequencies.size(); ++t) {
    const double omega = 2 * std::numbers::pi * frequencies[t] / sampleRate;
    blockSums[t].assign(blocks, {});
    for (size_t n = 0; n < blocks * block; ++n)
      blockSums[t][n / block] += double(samples[n]) * std::polar(1.0, -omega * double(n));
  }
  // Amplitude and phase over each window.
  std::vector<std::vector<double>> amplitude(frequencies.size(), std::vector<double>(windows));
  std::vector<std::vector<double>> phase = amplitude;
  for (size_t t = 0; t < frequencies.size(); ++t) {
    for (size_t w = 0; w < windows; ++w) {
      std::complex<double> sum;
      for (size_t b = w; b < w + blocksPerWindow; ++b) sum += blockSums[t][b];
      // Over whole periods, a sine of amplitude A sums to N·A/2 in magnitude, so a 0.3 tone
      // measures 0.3.
      amplitude[t][w] = 2 * std::abs(sum) / double(window);
      phase[t][w] = std::arg(sum);
    }
  }

  size_t first = SIZE_MAX;
  for (size_t t = 0; t < frequencies.size(); ++t) {
    Tone tone{frequencies[t], 0, 0};
    std::vector<double> sorted = amplitude[t];
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    // The median, which for an even count is the upper of the two middle values.
    tone.typicalAmplitude = sorted[sorted.size() / 2];
    std::vector<size_t> jumps;
    const double quiet = quietShare * audibleAmplitude;
    // w + 5 < windows keeps later in range, and the two windows share no sample.
    for (size_t w = 0; w + blocksPerWindow < windows; ++w) {
      const size_t later = w + blocksPerWindow;
      // A tone too quiet in either window has no phase worth comparing.
      if (amplitude[t][w] < quiet || amplitude[t][later] < quiet) continue;
      if (std::abs(wrapped(phase[t][later] - phase[t][w])) > jumpRadians) jumps.push_back(w);
    }
    // One event flags several neighbouring windows. Windows within 25 ms of each other count as
    // one jump.
    tone.phaseJumps = runsOf(jumps, blocksPerWindow, first);
    result.tones.push_back(tone);
  }

  // Whether every tone has the same level in the measures just before and
  // just after window w, which share no sample with it.
  const auto steady = [&](size_t w) {
    // At the edges, the measure falls back to window w itself or to the last window.
    const size_t before = w >= blocksPerWindow ? w - blocksPerWindow : w;
    const size_t after = std::min(w + blocksPerWindow, windows - 1);
    for (size_t t = 0; t < frequencies.size(); ++t) {
      const double a = amplitude[t][before], b = amplitude[t][after];
      // 0.30 against 0.25 differs by 0.05, within 0.2 × 0.30 = 0.06, so it counts as steady. 0.30
      // against 0.20 does not, so a change of level is never judged here.
      if (std::abs(a - b) > steadyShare * std::max(a, b)) return false;
    }
    return true;
  };
  // The middle block of each window against the tones measured over it.
  std::vector<size_t> dropouts;
  for (size_t w = 0; w < windows; ++w) {
    double total = 0;
    for (size_t t = 0; t < frequencies.size(); ++t) total += amplitude[t][w];
    if (total < quietShare * audibleAmplitude || !steady(w)) continue;
    // With blocksPerWindow / 2 = 2, this is the third of the window's five blocks.
    const size_t start = (w + blocksPerWindow / 2) * block;
    double largest = 0;
    for (size_t n = start; n < start + block; ++n) {
      double expected = 0;
      for (size_t t = 0; t < frequencies.size(); ++t)
        expected +=
            amplitude[t][w] * std::cos(2 * std::numbers::pi * frequencies[t] / sampleRate * double(n) + phase[t][w]);
      largest = std::max(largest, std::abs(double(samples[n]) - expected));
    }
    // For tones of 0.3 and 0.2 the limit is 0.125. Zeroed samples leave a residual as large as the
    // tones themselves.
    if (largest > dropoutShare * total) dropouts.push_back(w);
  }
  result.dropouts = runsOf(dropouts, blocksPerWindow, first);
  // Window 300 starts at 300 × 240 samples, which is 1.5 s.
  if (first != SIZE_MAX) result.firstBreakSeconds = double(first * block) / sampleRate;
  return result;
}
