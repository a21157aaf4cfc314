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
  // At the recording's end: what to write as silence to reach `end` itself,
  // once silence has taken over; no late sound is waited for any more.
  std::optional<Stretch> dueAtEnd(MediaTime end);

 private:
  bool takesOverAt(MediaTime now) const;
  std::optional<Stretch> stretchUntil(MediaTime until);

  int sampleRate_;
  MediaTime heardUntil_;
  bool filling_ = false;
};
