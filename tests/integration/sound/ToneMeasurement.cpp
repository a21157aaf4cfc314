/*
 * Measures a single tone between its first and last samples above 0.05, with 20 ms cut from each
 * end. It gives the tone's length in seconds, its root-mean-square level and its rate of rising
 * zero crossings. channelSamples flattens one channel of received interleaved float buffers into a
 * single vector.
 */
#include "ToneMeasurement.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float loud = 0.05f;

}  // namespace

ToneMeasurement ToneMeasurement::of(const std::vector<float>& samples, double sampleRate) {
  const auto isLoud = [](float sample) { return std::abs(sample) > loud; };
  const auto first = std::find_if(samples.begin(), samples.end(), isLoud);
  // base() points one past the last loud sample. With no loud sample, last comes before first and
  // the check below returns the empty result.
  const auto last = std::find_if(samples.rbegin(), samples.rend(), isLoud).base();
  const auto margin = static_cast<std::ptrdiff_t>(0.02 * sampleRate);
  // 20 ms is 960 samples at 48 kHz, so more than 1920 samples must lie between the loud ends.
  if (last - first <= 2 * margin) return {};
  const auto begin = first + margin;
  const auto end = last - margin;

  double energy = 0;
  int crossings = 0;
  for (auto it = begin; it != end; ++it) {
    energy += double(*it) * *it;
    // One rising crossing per period, so a 440 Hz tone over 1 s gives about 440 crossings per
    // second.
    if (it != begin && *(it - 1) < 0 && *it >= 0) ++crossings;
  }
  const double seconds = static_cast<double>(end - begin) / sampleRate;
  return {seconds, std::sqrt(energy / static_cast<double>(end - begin)), crossings / seconds};
}

std::vector<float> channelSamples(const std::vector<CaptureRecorder::Received>& buffers, int channel) {
  std::vector<float> samples;
  for (const auto& received : buffers) {
    const AudioSampleBuffer& buffer = received.buffer;
    const int channels = buffer.format.channelsPerFrame;
    for (int frame = 0; frame < buffer.frameCount; ++frame) {
      float sample = 0;
      // Reads plane 0 as interleaved floats: frame 3 of channel 1 in stereo is float 7, at byte
      // 28. memcpy avoids relying on alignment.
      std::memcpy(&sample, buffer.planes[0].data() + (frame * channels + channel) * sizeof(float), sizeof sample);
      samples.push_back(sample);
    }
  }
  return samples;
}
