#pragma once

#include "core/MediaTime.h"

#include <optional>
#include <vector>

// The stretches of capture time that a recording's pauses leave out of its
// file, and where what is kept lands on the file's timeline. A pause runs
// from when the user asked to pause to when they asked to resume, on the
// clock the picture and the sound are both stamped with, and is cut out of
// both alike: a sample inside it is left out, and every later one moves back
// by the time paused before it. Picture and sound reach the writer queue
// with different delays, so a sample is judged by when it was captured,
// never by when it arrives: judged by arrival, a pause would cut a different
// stretch out of each and shift one against the other for the rest of the
// file.
class PausedStretches {
 public:
  // A pause begins no earlier than the end of what the file already took,
  // and ends no earlier than the end of what it already left out: a sample
  // stamped a little ahead may come before the request, and every later
  // sample of either stream must then be judged by the same stretch.
  void pause(MediaTime requested);
  void resume(MediaTime requested);
  bool isPaused() const { return openSince_.isValid(); }

  // A picture's time in the file; none inside a pause.
  std::optional<MediaTime> placePicture(MediaTime captureTime);

  // A run of sound samples, cut where a pause begins or ends.
  struct Piece {
    int firstFrame = 0;
    int frameCount = 0;
    std::optional<MediaTime> fileTime;  // none inside a pause
  };
  std::vector<Piece> placeSound(MediaTime start, int frameCount, int sampleRate);

 private:
  struct Stretch {
    MediaTime start;
    MediaTime end;
  };
  // Where an instant falls: outside every pause, with the time paused before
  // it, or inside one; and the next instant where that changes (invalid:
  // never, as inside the pause under way).
  struct Position {
    std::optional<MediaTime> pausedBefore;
    MediaTime changesAt;
  };
  Position positionOf(MediaTime instant) const;
  void note(const Position& position, MediaTime end);

  std::vector<Stretch> closed_;
  MediaTime openSince_;     // the pause under way began here
  MediaTime keptUntil_;     // the end of the latest sample given a file time
  MediaTime leftOutUntil_;  // the end of the latest sample the pause under way left out
};
