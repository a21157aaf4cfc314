#pragma once

#include "platform/media/MediaFileWriter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The encoder a video track is given and how it is set, as plain data: the
// library, its own options, its threads and the rate control. The video
// encoder opens its codec from it, and a benchmark gives FFmpeg the same
// stream to make.
struct VideoEncoderChoice {
  std::string encoder;  // "libx264" or "libx265"
  // The library's own options that shape the stream, in the order they are set.
  std::vector<std::pair<std::string, std::string>> options;
  // How the library shares its work out over threads and the cores the
  // process may use, set after `options`.
  std::vector<std::pair<std::string, std::string>> threading;
  int keyFrameInterval = 0;  // pictures
  // Average bit rate with a loose cap, in bits per second, and the rate
  // control's buffer in bits.
  int64_t bitRate = 0;
  int64_t maxRate = 0;
  int bufferSize = 0;
};

// For a track of `settings` in a process that may use `cores` cores.
VideoEncoderChoice videoEncoderChoice(const VideoTrackSettings& settings, int cores);
