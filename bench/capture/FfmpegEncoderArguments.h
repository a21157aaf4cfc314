#pragma once

#include "platform/media/MediaFileWriter.h"

#include <string>
#include <vector>

// The encoder the engine gives a track of `settings` (VideoEncoderChoice:
// the library, its own options, key frames and rate control) as FFmpeg's
// command line takes it, so that FFmpeg encodes as the engine does.
std::vector<std::string> ffmpegEncoderArguments(const VideoTrackSettings& settings);

// The arguments as one line, to show what both sides are given.
std::string joined(const std::vector<std::string>& arguments);
