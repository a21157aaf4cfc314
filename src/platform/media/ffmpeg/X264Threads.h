#pragma once

#include "platform/media/MediaFileWriter.h"

// How many threads x264 shares a track's work out to.
struct X264Threads {
  // Pictures encoded at once; for a live stream, slices of one picture.
  int frameThreads = 1;
  // Threads that share out the lookahead's analysis of each picture, which
  // runs on a thread of its own beside the one that feeds the encoder.
  int lookaheadThreads = 1;
};

// The cores this process may run on, as its affinity allows: what the
// encoders' threads are sized by. x265 sizes its thread pool from every core
// of the machine, ignoring the affinity, unless it is told.
int usableCores();

// Enough threads for each to need at most a third of a core at the track's
// rate of pixels: on a machine busy with other work a thread gets only part
// of a core, and the encoder must keep up all the same. Never more than the
// cores the process may use, and at most four frame threads, which hold
// memory.
X264Threads x264ThreadsFor(const VideoTrackSettings& settings, int coresToUse);
