#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/avutil.h>
}

// What FFmpeg reads back from a written file, for the tests to check.
struct ProbedStream {
  AVMediaType type = AVMEDIA_TYPE_UNKNOWN;
  std::string codec;
  int profile = 0;
  uint32_t codecTag = 0;
  int width = 0;
  int height = 0;
  double frameRate = 0;  // average
  double duration = 0;   // seconds
  double start = 0;      // seconds, of the first sample
  int sampleRate = 0;
  int channels = 0;
  int packets = 0;
};

struct ProbedMovie {
  std::string majorBrand;  // ftyp: "isom" mp4, "qt  " mov, "M4V " / "M4A " ipod
  double duration = 0;
  std::vector<ProbedStream> streams;

  const ProbedStream* first(AVMediaType type) const;
  int count(AVMediaType type) const;
};

// None when FFmpeg cannot open the file.
std::optional<ProbedMovie> probeMovie(const QString& path);

// One channel of the first audio stream, decoded, as floats.
std::vector<float> decodeAudioChannel(const QString& path, int channel);

// Decodes the video stream as far as it goes: the number of pictures and
// the time of the last one, in seconds.
struct DecodedVideo {
  int frames = 0;
  double lastFrameTime = 0;
  std::vector<double> times;  // of each picture, in the order decoded
};
DecodedVideo decodeVideo(const QString& path);

// Seeks the video stream back to the key frame at or before `seconds`;
// the time of the first picture read after, or none when seeking failed.
std::optional<double> seekVideo(const QString& path, double seconds);

// The four-letter types of the top-level boxes of an MP4 / QuickTime file.
std::vector<std::string> topLevelBoxes(const QString& path);

// The movie, probed, once a recording has finished it: a recording is
// written in fragments and, once finished, put in place whole as a plain
// movie. None before.
std::optional<ProbedMovie> finishedMovie(const QString& path);

// Level and pitch of a stretch of decoded audio.
double rootMeanSquare(const std::vector<float>& samples, size_t begin, size_t end);
// From the count of upward zero crossings.
double zeroCrossingFrequency(const std::vector<float>& samples, size_t begin, size_t end, double sampleRate);
