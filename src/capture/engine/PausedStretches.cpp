#include "capture/engine/PausedStretches.h"

#include <algorithm>

namespace {

// A picture is an instant; it counts as lasting one tick of the capture
// clock, so that a stretch that must come after it, or take it in, can.
constexpr MediaTime pictureLength(1, 1'000'000'000);

// The first of `frameCount` samples from `start` that is not before `instant`.
int firstFrameFrom(MediaTime start, int frameCount, int sampleRate, MediaTime instant) {
  if (instant <= start) return 0;
  if (instant >= start + MediaTime(frameCount, sampleRate)) return frameCount;
  // Exactly, in the two times' own units: a sample before `instant` by less
  // than a tick of a shared timescale must still count as before it.
  using Wide = __int128;
  const Wide into = static_cast<Wide>(instant.value()) * start.timescale() -
                    static_cast<Wide>(start.value()) * instant.timescale();
  const Wide unit = static_cast<Wide>(instant.timescale()) * start.timescale();
  return static_cast<int>((into * sampleRate + unit - 1) / unit);
}

}  // namespace

void PausedStretches::pause(MediaTime requested) {
  if (isPaused()) return;
  const MediaTime lastEnd = closed_.empty() ? MediaTime::invalid() : closed_.back().end;
  openSince_ = std::max({requested, keptUntil_, lastEnd});
  leftOutUntil_ = MediaTime::invalid();
}

void PausedStretches::resume(MediaTime requested) {
  if (!isPaused()) return;
  const MediaTime end = std::max({requested, leftOutUntil_, openSince_});
  if (end > openSince_) closed_.push_back({openSince_, end});
  openSince_ = MediaTime::invalid();
}

PausedStretches::Position PausedStretches::positionOf(MediaTime instant) const {
  MediaTime paused = MediaTime::zero();
  for (const Stretch& stretch : closed_) {
    if (instant < stretch.start) return {paused, stretch.start};
    if (instant < stretch.end) return {std::nullopt, stretch.end};
    paused = paused + (stretch.end - stretch.start);
  }
  if (isPaused() && instant >= openSince_) return {std::nullopt, MediaTime::invalid()};
  return {paused, openSince_};
}

void PausedStretches::note(const Position& position, MediaTime end) {
  if (position.pausedBefore) {
    keptUntil_ = std::max(keptUntil_, end);
  } else if (!position.changesAt.isValid()) {
    leftOutUntil_ = std::max(leftOutUntil_, end);
  }
}

std::optional<MediaTime> PausedStretches::placePicture(MediaTime captureTime) {
  const Position position = positionOf(captureTime);
  note(position, captureTime + pictureLength);
  if (!position.pausedBefore) return std::nullopt;
  return captureTime - *position.pausedBefore;
}

std::vector<PausedStretches::Piece> PausedStretches::placeSound(MediaTime start, int frameCount, int sampleRate) {
  std::vector<Piece> pieces;
  int frame = 0;
  while (frame < frameCount) {
    const MediaTime at = start + MediaTime(frame, sampleRate);
    const Position position = positionOf(at);
    // `at` may be rounded to a shared timescale: a sample within that
    // rounding of a change still makes a piece of its own.
    const int end = position.changesAt.isValid()
                        ? std::max(firstFrameFrom(start, frameCount, sampleRate, position.changesAt), frame + 1)
                        : frameCount;
    note(position, start + MediaTime(end, sampleRate));
    std::optional<MediaTime> fileTime;
    if (position.pausedBefore) fileTime = at - *position.pausedBefore;
    pieces.push_back({frame, end - frame, fileTime});
    frame = end;
  }
  return pieces;
}
