#pragma once

#include "RecordingBenchThreads.h"
#include "platform/media/ffmpeg/X264Threads.h"

#include <optional>
#include <string>
#include <vector>

// x264 starts its own threads when it opens, and the program gives them
// the library's name as they start (VideoEncoder): first its frame threads,
// then the helpers that share out its lookahead's work (more than one
// only), last the lookahead's own thread, unless the thread that feeds it
// runs the lookahead (which its options do not tell).

// From the options x264 writes into the stream it encodes
// ("... threads=4 lookahead_threads=1 ..."); none when `text` holds none.
std::optional<X264Threads> x264ThreadsInOptions(const std::string& text);
// The same from a file x264 wrote.
std::optional<X264Threads> x264ThreadsIn(const std::string& path);

inline const std::string x264EncoderThreadName = "libx264";
inline const std::string x265EncoderThreadName = "libx265";
inline const std::string x264FrameThreadName = "x264 frame";
inline const std::string x264LookaheadName = "x264 lookahead";
inline const std::string x264LookaheadHelperName = "x264 lookahead helper";

// Gives x264's threads in `snapshot` the names of what they do. x264 starts
// them one after the other, so they have ids in a row (ids rise as threads
// are made) among the threads of the library's name; a row of one more
// than its frame threads and helpers ends with the lookahead's own thread.
// Each encoder opened (after a still picture, a fresh one) has a row.
void nameX264Threads(ThreadSnapshot& snapshot, const X264Threads& threads);
