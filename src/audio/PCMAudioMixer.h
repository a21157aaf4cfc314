#pragma once

#include "core/MediaTime.h"
#include "platform/media/AudioSampleBuffer.h"

#include <optional>
#include <span>
#include <vector>

class FloatRingBuffer;

// Meter values: a level from 0 to 1 and bar heights, 0.12 for silence and
// 0.14 to 1 otherwise.
struct MeterReading {
  float level = 0.0f;
  std::vector<double> bars;

  static MeterReading idle(int barCount = 16);
};

// Turns each system-audio buffer into the one sound track of a recording:
// system audio with the isolated application added, plus the microphone,
// soft-clipped and packed as 16-bit interleaved stereo, with the system meter
// measured on the way.
namespace PCMAudioMixer {

struct Result {
  std::optional<AudioSampleBuffer> outputBuffer;
  float systemLevel = 0.0f;
  std::vector<double> systemBars;
};

struct Inputs {
  bool systemAudioEnabled = true;
  float systemVolume = 1.0f;
  bool micEnabled = false;
  float micVolume = 0.0f;
  FloatRingBuffer* micRingBuffer = nullptr;
  FloatRingBuffer* isolatedLeftRing = nullptr;   // both or neither, while isolation runs
  FloatRingBuffer* isolatedRightRing = nullptr;
  bool makeOutputBuffer = false;
};

Result processAndMix(const AudioSampleBuffer& systemSampleBuffer, MediaTime adjustedPTS, const Inputs& inputs);

MeterReading computeWaveformBars(std::span<const float> samples, int barCount, float gainMultiplier = 1.0f);

// 0.85 and below unchanged, tanh up to 1.25, ±0.98 beyond.
float softClip(float x);

}  // namespace PCMAudioMixer
