#pragma once

#include "RecordingBenchThreads.h"
#include "platform/media/ffmpeg/X264Threads.h"

#include <string>

// x264 starts its own threads when it opens, and the program gives them
// the library's name as they start (VideoEncoder): first its frame threads,
// then the helpers that share out its lookahead's work (more than one
// only), last the lookahead's own thread, unless the thread that feeds it
// runs the lookahead (which its options do not tell).

inline const std::string x264EncoderThreadName = "libx264";
inline const std::string x265EncoderThreadName = "libx265";
inline const std::string x264FrameThreadName = "x264 frame";
inline const std::string x264LookaheadName = "x264 lookahead";
inline const std::string x264LookaheadHelperName = "x264 lookahead helper";

// Gives x264's threads in `snapshot` the names of what they do, `threads`
// being as many as the engine asks of x264 for the track. An encoder's
// threads are those of the library's name that started within a second of
// its first (encoders open one at a time, seconds apart), by id in the
// order x264 started them (ids rise as threads are made; another thread of
// the process may start between them); one more than its frame threads and
// helpers ends with the lookahead's own thread. Each encoder opened (after
// a still picture, a fresh one) has its own.
void nameX264Threads(ThreadSnapshot& snapshot, const X264Threads& threads);
