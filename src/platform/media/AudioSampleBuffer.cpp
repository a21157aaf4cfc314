/*
 * Cuts a range of frames out of an audio buffer, and builds a 16-bit interleaved stereo buffer
 * from a vector of samples. Both return new buffers that hold their own byte planes.
 */
#include "platform/media/AudioSampleBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

AudioSampleBuffer AudioSampleBuffer::frames(int first, int count) const {
  AudioSampleBuffer part;
  part.format = format;
  part.frameCount = count;
  // The start is moved later by `first` frames at the format's sample rate, so frame 480 at 48000
  // Hz starts 10 ms later.
  part.presentationTime = presentationTime + MediaTime(first, static_cast<int32_t>(format.sampleRate));
  // A non-interleaved plane holds one channel, so a frame there is one sample. Interleaved float
  // stereo takes 4 * 2 = 8 bytes per frame.
  const size_t frameBytes =
      static_cast<size_t>(format.bytesPerSample()) * (format.isNonInterleaved ? 1 : format.channelsPerFrame);
  for (const std::vector<uint8_t>& plane : planes) {
    // Offsets are clamped to each plane, so a range past the end gives a shorter or empty plane.
    const size_t begin = std::min(plane.size(), first * frameBytes);
    const size_t end = std::min(plane.size(), (first + count) * frameBytes);
    part.planes.emplace_back(plane.begin() + static_cast<std::ptrdiff_t>(begin),
                             plane.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return part;
}

AudioSampleBuffer AudioSampleBuffer::pcm16Stereo(const std::vector<int16_t>& interleaved, double sampleRate,
                                                 MediaTime pts) {
  AudioSampleBuffer buffer;
  buffer.format = {sampleRate, 2, false, false};
  // An odd trailing sample is left out of the frame count but is still copied.
  buffer.frameCount = static_cast<int>(interleaved.size() / 2);
  buffer.planes.emplace_back(interleaved.size() * sizeof(int16_t));
  std::memcpy(buffer.planes.front().data(), interleaved.data(), buffer.planes.front().size());
  buffer.presentationTime = pts;
  return buffer;
}
