#pragma once

#include "platform/media/MediaFileWriter.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// A synthetic recording for the tests to write: moving bars and a 440 Hz
// tone, 48 kHz stereo.
struct RecordingPlan {
  bool video = true;
  bool audio = true;
  VideoTrackSettings::Codec codec = VideoTrackSettings::Codec::h264;
  int width = 320;
  int height = 240;
  int frameRate = 30;
  double seconds = 2;
  double toneAmplitude = 0.5;
  double fragmentSeconds = 1;  // none when 0
};

constexpr double toneFrequency = 440;
constexpr int toneSampleRate = 48'000;
// Not a divisor of the AAC frame size, so the writer has to re-chunk.
constexpr int audioBlockFrames = 441;

VideoTrackSettings videoSettingsFor(const RecordingPlan& plan);
// Bars that move with `index`, so that no two frames are alike.
void paintPattern(PixelBuffer& picture, int index);
// Noise, which no encoder can make small: fills a disk fast and keeps the
// encoder busy.
PixelBufferRef noisePicture(int width, int height, unsigned seed);
// `frames` stereo frames of the tone, from its sample `first` on.
std::vector<int16_t> toneBlock(int64_t first, int frames, double amplitude);

// Polls `condition` until it holds; false after 20 s.
bool waitFor(const std::function<bool()>& condition);

// Finishes the writer and waits at most 30 s for its completion.
bool finishWriting(MediaFileWriter& writer);

// Writes the whole plan as fast as the writer takes it, waiting whenever an
// input is not ready, then finishes. False, with the reason in `problem`,
// when anything was refused or the writer did not complete.
bool writeRecording(MediaFileWriter& writer, const RecordingPlan& plan, QString& problem);
