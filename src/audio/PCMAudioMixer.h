#pragma once

#include "core/MediaTime.h"
#include "platform/media/AudioSampleBuffer.h"

#include <optional>
#include <span>
#include <vector>

class ClockBridge;
class FloatRingBuffer;

// Meter values: a level from 0 to 1 and bar heights, 0.12 for silence and
// 0.14 to 1 otherwise.
struct MeterReading {
  float level = 0.0f;
  std::vector<double> bars;

  static MeterReading idle(int barCount = 16);
};

// Turns each system-audio buffer into the one sound track of a recording:
// system audio (with the isolated application added where it arrives), plus
// the microphone, soft-clipped and packed as 16-bit interleaved stereo, with
// the system meter measured on the way.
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
  bool makeOutputBuffer = false;
};

Result processAndMix(const AudioSampleBuffer& systemSampleBuffer, MediaTime adjustedPTS, const Inputs& inputs);

// The system audio with the isolated application added, soft-clipped, as
// interleaved stereo float: the application is no longer part of the system
// audio while it is isolated. It takes as many frames from the bridge as the
// buffer holds, so it is called where the system audio arrives, at the pace
// the sound server delivers it, before any queue can hold it up.
AudioSampleBuffer withIsolated(const AudioSampleBuffer& systemSampleBuffer, ClockBridge& isolated);

MeterReading computeWaveformBars(std::span<const float> samples, int barCount, float gainMultiplier = 1.0f);

// 0.85 and below unchanged, tanh up to 1.25, ±0.98 beyond.
float softClip(float x);

}  // namespace PCMAudioMixer
