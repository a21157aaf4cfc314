#include "platform/media/AudioSampleBuffer.h"

#include <cstring>

AudioSampleBuffer AudioSampleBuffer::pcm16Stereo(const std::vector<int16_t>& interleaved, double sampleRate,
                                                 MediaTime pts) {
  AudioSampleBuffer buffer;
  buffer.format = {sampleRate, 2, false, false};
  buffer.frameCount = static_cast<int>(interleaved.size() / 2);
  buffer.planes.emplace_back(interleaved.size() * sizeof(int16_t));
  std::memcpy(buffer.planes.front().data(), interleaved.data(), buffer.planes.front().size());
  buffer.presentationTime = pts;
  return buffer;
}
