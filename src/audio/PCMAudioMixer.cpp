/*
 * Decodes each system-audio buffer into left and right float channels, then either measures it and
 * mixes in the microphone as 16-bit interleaved stereo (processAndMix) or adds the isolated
 * application read from a ClockBridge as interleaved float stereo (withIsolated). Both share
 * decode, which always yields exactly frameCount frames padded with silence, and softClip, which
 * bounds every summed sample before it is stored. Both read exactly as many frames from the
 * microphone ring or the bridge as the system buffer holds, so those sources are consumed at the
 * system audio's pace. Meter bars map peaks onto a decibel scale.
 */
#include "audio/PCMAudioMixer.h"

#include "audio/ClockBridge.h"
#include "audio/FloatRingBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Always at least one bar, even for a zero or negative barCount, each at the silence height 0.12.
MeterReading MeterReading::idle(int barCount) { return {0.0f, std::vector<double>(std::max(barCount, 1), 0.12)}; }

namespace PCMAudioMixer {
namespace {

constexpr int meterBars = 16;

struct Channels {
  std::vector<float> left;
  std::vector<float> right;
};

// memcpy reads from a byte plane without alignment demands; index counts samples, not bytes.
template <typename T>
T sampleAt(const std::vector<uint8_t>& plane, size_t index) {
  T value;
  std::memcpy(&value, plane.data() + index * sizeof(T), sizeof(T));
  return value;
}

// A damaged float sample (not a number, infinite) is heard as silence, not as
// a full-scale click.
template <>
float sampleAt<float>(const std::vector<uint8_t>& plane, size_t index) {
  float value;
  std::memcpy(&value, plane.data() + index * sizeof(float), sizeof(float));
  return std::isfinite(value) ? value : 0.0f;
}

// Decodes float (interleaved or planar) or signed 16-bit input into two
// channels of n frames; what a plane lacks stays silent.
Channels decode(const AudioSampleBuffer& buffer, int n) {
  // Frames beyond what the planes hold stay 0, so a short plane pads the end with silence.
  Channels out{std::vector<float>(n, 0.0f), std::vector<float>(n, 0.0f)};
  const AudioStreamFormat& format = buffer.format;
  const int channels = std::max(format.channelsPerFrame, 1);
  const auto& planes = buffer.planes;
  if (planes.empty() || planes.front().empty()) return out;
  const auto& first = planes.front();

  if (format.isFloat && format.isNonInterleaved) {
    // Four bytes per float; without a second plane the left channel is copied to the right.
    const size_t leftFrames = std::min(first.size() / 4, static_cast<size_t>(n));
    for (size_t k = 0; k < leftFrames; ++k) out.left[k] = sampleAt<float>(first, k);
    if (planes.size() > 1 && !planes[1].empty()) {
      const size_t rightFrames = std::min(planes[1].size() / 4, static_cast<size_t>(n));
      for (size_t k = 0; k < rightFrames; ++k) out.right[k] = sampleAt<float>(planes[1], k);
    } else {
      out.right = out.left;
    }
  } else if (format.isFloat) {
    // A 1920-byte stereo float plane gives 1920 / 4 / 2 = 240 frames; mono input copies left to
    // right.
    const size_t frames = std::min(first.size() / 4 / channels, static_cast<size_t>(n));
    for (size_t k = 0; k < frames; ++k) {
      out.left[k] = sampleAt<float>(first, channels * k);
      out.right[k] = format.channelsPerFrame >= 2 ? sampleAt<float>(first, channels * k + 1) : out.left[k];
    }
  } else {
    // Only the first sample of each frame is used for both channels, so a 16-bit stereo source is
    // heard as its left channel on both sides; dividing by 32768 maps -32768 to exactly -1.
    const size_t step = format.isNonInterleaved ? 1 : channels;
    const size_t frames = std::min(first.size() / 2 / step, static_cast<size_t>(n));
    for (size_t k = 0; k < frames; ++k) {
      out.left[k] = out.right[k] = sampleAt<int16_t>(first, step * k) / 32768.0f;
    }
  }
  return out;
}

// Silence in place of a value that is not a number: it must never reach the
// 16-bit conversion.
int16_t toPcm16(float sample) {
  if (!std::isfinite(sample)) return 0;
  return static_cast<int16_t>(sample * 32767.0f);
}

// NaN and amplitudes at or below 0.0005 give the silence height; otherwise -46 dB maps to 0 and -2
// dB to 1, e.g. 0.1 is -20 dB, giving 26 / 44 ≈ 0.59, floored at 0.14.
double barHeight(double amplitude) {
  if (!(amplitude > 0.0005)) return 0.12;
  const double d = (20.0 * std::log10(amplitude) + 46.0) / 44.0;
  return std::clamp(d, 0.14, 1.0);
}

}  // namespace

float softClip(float x) {
  if (x > 1.25f) return 0.98f;
  // Beyond ±1.25 a fixed ±0.98 is returned, so the result never reaches ±1 and the 16-bit
  // conversion cannot overflow.
  if (x < -1.25f) return -0.98f;
  if (std::fabs(x) > 0.85f) return static_cast<float>(std::tanh(static_cast<double>(x)));
  return x;
}

MeterReading computeWaveformBars(std::span<const float> samples, int barCount, float gainMultiplier) {
  const int count = static_cast<int>(samples.size());
  if (count == 0 || barCount <= 0) return MeterReading::idle(barCount);
  // A NaN gain draws at the largest gain 2.5; others are clamped to 0 to 2.5.
  const double gain = std::isnan(gainMultiplier) ? 2.5 : std::clamp(static_cast<double>(gainMultiplier), 0.0, 2.5);

  // At most about 256 probes: 1024 samples step by 4 for 256 probes, 1000 step by 3 for 334.
  const int stride = count >= 256 ? count / 256 : 1;
  double sumOfSquares = 0.0;
  int probes = 0;
  for (int k = 0; k < count; k += stride, ++probes) sumOfSquares += static_cast<double>(samples[k]) * samples[k];
  const double rms = std::sqrt(sumOfSquares / probes);
  // The level ignores the gain; an RMS of 0.1 gives 0.32^0.65 ≈ 0.48.
  const float level = static_cast<float>(std::min(std::pow(rms * 3.2, 0.65), 1.0));

  MeterReading reading{level, {}};
  reading.bars.reserve(barCount);
  // With 1000 samples and 16 bars each bar covers 62, leaving the last 8 unmeasured; with 10
  // samples bars 10 to 15 have none and are drawn from the RMS instead.
  const int width = std::max(count / barCount, 1);
  for (int i = 0; i < barCount; ++i) {
    const int start = i * width;
    const int end = std::min(start + width, count);
    if (start < end) {
      // At most about 20 peak probes per bar.
      const int subStep = end - start < 20 ? 1 : (end - start) / 20;
      float peak = 0.0f;
      for (int k = start; k < end; k += subStep) peak = std::max(peak, std::fabs(samples[k]));
      reading.bars.push_back(barHeight(gain * peak));
    } else {
      reading.bars.push_back(barHeight(rms * 1.4 * gain));
    }
  }
  return reading;
}

Result processAndMix(const AudioSampleBuffer& systemSampleBuffer, MediaTime adjustedPTS, const Inputs& inputs) {
  const int n = systemSampleBuffer.frameCount;
  // An empty buffer gives no output, level 0 and idle bars.
  if (n <= 0 || systemSampleBuffer.planes.empty()) return {std::nullopt, 0.0f, MeterReading::idle(meterBars).bars};

  const Channels audio = decode(systemSampleBuffer, n);

  // Measured on the left channel only, with the system volume as gain, before the microphone is
  // added.
  const MeterReading meter = inputs.systemAudioEnabled
                                 ? computeWaveformBars(audio.left, meterBars, inputs.systemVolume)
                                 : MeterReading::idle(meterBars);
  Result result{std::nullopt, meter.level, meter.bars};
  // Without an output buffer the microphone ring is left unread.
  if (!inputs.makeOutputBuffer) return result;

  std::vector<float> mic(n, 0.0f);
  float micGain = 0.0f;
  if (inputs.micEnabled && inputs.micRingBuffer) {
    micGain = inputs.micVolume;
    inputs.micRingBuffer->read(mic);
  }
  const float systemGain = inputs.systemAudioEnabled ? inputs.systemVolume : 0.0f;

  std::vector<int16_t> interleaved(static_cast<size_t>(n) * 2);
  for (int k = 0; k < n; ++k) {
    const float m = micGain * mic[k];
    // The mono microphone is added equally to both channels.
    interleaved[2 * k] = toPcm16(softClip(m + systemGain * audio.left[k]));
    interleaved[2 * k + 1] = toPcm16(softClip(m + systemGain * audio.right[k]));
  }
  // A zero or negative rate in the input is stamped as 48 kHz.
  const double rate = systemSampleBuffer.format.sampleRate > 0 ? systemSampleBuffer.format.sampleRate : 48'000.0;
  result.outputBuffer = AudioSampleBuffer::pcm16Stereo(interleaved, rate, adjustedPTS);
  return result;
}

AudioSampleBuffer withIsolated(const AudioSampleBuffer& systemSampleBuffer, ClockBridge& isolated) {
  const int n = systemSampleBuffer.frameCount;
  // An empty buffer is returned unchanged and the bridge is not read.
  if (n <= 0 || systemSampleBuffer.planes.empty()) return systemSampleBuffer;
  const Channels audio = decode(systemSampleBuffer, n);
  std::vector<float> mixed(static_cast<size_t>(n) * 2);
  // Fills 2 × n floats, one interleaved stereo frame per system frame.
  isolated.read(mixed);
  for (int k = 0; k < n; ++k) {
    mixed[2 * k] = softClip(audio.left[k] + mixed[2 * k]);
    mixed[2 * k + 1] = softClip(audio.right[k] + mixed[2 * k + 1]);
  }
  AudioSampleBuffer result;
  // The result is float, interleaved, two channels, keeping the input's rate and presentation
  // time, so timing downstream is unchanged.
  result.format = {systemSampleBuffer.format.sampleRate, 2, true, false};
  result.frameCount = n;
  result.presentationTime = systemSampleBuffer.presentationTime;
  auto& plane = result.planes.emplace_back(mixed.size() * sizeof(float));
  std::memcpy(plane.data(), mixed.data(), plane.size());
  return result;
}

}  // namespace PCMAudioMixer
