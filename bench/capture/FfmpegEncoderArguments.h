#pragma once

#include "platform/media/MediaFileWriter.h"

#include <string>
#include <vector>

// The stream the engine's encoder makes of a track of `settings`
// (VideoEncoderChoice: the library, its options, key frames and rate
// control) as FFmpeg's command line asks for it, so that FFmpeg encodes the
// same stream. How each shares the work out over threads is its own: x265
// is told only the cores the process may use, as the engine tells it.
std::vector<std::string> ffmpegEncoderArguments(const VideoTrackSettings& settings);

// What differs on purpose: the engine's threads for such a track, beside
// FFmpeg's own.
std::string threadsOfEach(const VideoTrackSettings& settings);

// The arguments as one line, to show what both sides are given.
std::string joined(const std::vector<std::string>& arguments);
