#pragma once

#include "core/MediaTime.h"

#include <cstdint>
#include <vector>

// How the samples of an audio buffer are laid out.
struct AudioStreamFormat {
  double sampleRate = 48'000;
  int channelsPerFrame = 2;
  bool isFloat = true;         // 32-bit float, else signed 16-bit
  bool isNonInterleaved = false;

  int bytesPerSample() const { return isFloat ? 4 : 2; }
  bool operator==(const AudioStreamFormat&) const = default;
};

// One block of audio: one byte plane when interleaved, else one per channel.
struct AudioSampleBuffer {
  AudioStreamFormat format;
  int frameCount = 0;
  std::vector<std::vector<uint8_t>> planes;
  MediaTime presentationTime;

  // Frames [first, first + count) of this buffer, stamped where they begin.
  AudioSampleBuffer frames(int first, int count) const;

  // Signed 16-bit interleaved stereo, the form recordings and broadcasts take.
  static AudioSampleBuffer pcm16Stereo(const std::vector<int16_t>& interleaved, double sampleRate, MediaTime pts);
};
