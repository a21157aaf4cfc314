#pragma once

#include "BenchFigures.h"

#include <optional>
#include <string>

// What the benchmarks read back from a recorded file, theirs or FFmpeg's.

// The pictures of a file's video track; none when it cannot be read.
FileFrames framesIn(const std::string& path, int fps);
// When its first picture shows, in seconds of its track's times; none
// when it holds none.
std::optional<double> firstPictureSeconds(const std::string& path);

// The kind of each stream the file holds, or of its pictures alone, as a
// player meets it: codec, profile and, for pictures, the pixel format, such
// as "aac LC, h264 High yuv420p", in the order of their names. Two pipelines
// compare only when their files hold the same. "unreadable" when the file
// cannot be read.
enum class Streams { all, video };
std::string streamKindsIn(const std::string& path, Streams streams = Streams::all);
