#pragma once

#include "core/MediaTime.h"

#include <optional>

// Keeps a recording's sound track running when the sound server sends
// nothing: no server at all, a server that went away, an output the server
// suspended. Once no sound came for a while, it names the stretch to write
// as silence, up to just before now, at every call; sound that comes again
// takes over. Times are capture times (the monotonic clock).
class SilenceFill {
 public:
  struct Stretch {
    MediaTime start;
    int frames = 0;
  };

  SilenceFill(MediaTime sessionStart, int sampleRate);

  // Sound (real or filled) covers `frames` samples from `start`.
  void noteSound(MediaTime start, int frames);
  // What to write as silence now, if anything.
  std::optional<Stretch> due(MediaTime now);

 private:
  int sampleRate_;
  MediaTime heardUntil_;
  bool filling_ = false;
};
