#pragma once

#include <cstdint>
#include <optional>

// Places audio blocks on the track's sample clock. AAC players assume a track
// is continuous, so samples are written back to back and their times follow
// from the running count. A block's own time wins only when it disagrees with
// that count by more than the tolerance (capture hiccups, clock drift): a gap
// is filled with silence, so what comes after stays in sync with the video;
// samples that would repeat time already written are cut off. The first
// block anchors the track; anything before the session start is cut off.
class AudioTimeline {
 public:
  struct Placement {
    std::optional<int64_t> anchor;  // first block: the track's first sample index
    int64_t silenceBefore = 0;      // samples of silence to write first
    int skippedFrames = 0;          // leading frames of the block to leave out
  };

  explicit AudioTimeline(int64_t toleranceFrames) : tolerance_(toleranceFrames) {}

  // `start`: the block's first sample, counted from the session start. None
  // when nothing of the block is kept.
  std::optional<Placement> place(int64_t start, int frames);

 private:
  const int64_t tolerance_;
  std::optional<int64_t> next_;  // where the running count stands
};
