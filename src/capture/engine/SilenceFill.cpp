#include "capture/engine/SilenceFill.h"

#include <algorithm>

namespace {

// Sound server buffers come every few tens of milliseconds: only a much
// longer silence from it means that nothing comes.
const MediaTime takeOverAfter(1, 2);
// Stays behind now, so that a late buffer of real sound still fits in.
const MediaTime fillLag(1, 10);
// Short blocks, as the server's own would be: what falls before the file's
// first picture is left out a block at a time.
const MediaTime longestBlock(1, 10);

}  // namespace

SilenceFill::SilenceFill(MediaTime sessionStart, int sampleRate)
    : sampleRate_(sampleRate), heardUntil_(sessionStart.convertedTo(sampleRate)) {}

void SilenceFill::noteSound(MediaTime start, int frames) {
  const MediaTime end = start.convertedTo(sampleRate_) + MediaTime(frames, sampleRate_);
  if (end > heardUntil_) heardUntil_ = end;
  filling_ = false;
}

bool SilenceFill::takesOverAt(MediaTime now) const { return filling_ || now - heardUntil_ >= takeOverAfter; }

std::optional<SilenceFill::Stretch> SilenceFill::due(MediaTime now) {
  if (!takesOverAt(now)) return std::nullopt;
  return stretchUntil(now - fillLag);
}

std::optional<SilenceFill::Stretch> SilenceFill::dueAtEnd(MediaTime end) {
  if (!takesOverAt(end)) return std::nullopt;
  return stretchUntil(end);
}

std::optional<SilenceFill::Stretch> SilenceFill::stretchUntil(MediaTime until) {
  filling_ = true;
  const int64_t frames = (until - heardUntil_).convertedTo(sampleRate_).value();
  if (frames <= 0) return std::nullopt;
  const int64_t longest = longestBlock.convertedTo(sampleRate_).value();
  const Stretch stretch{heardUntil_, static_cast<int>(std::min(frames, longest))};
  heardUntil_ = heardUntil_ + MediaTime(stretch.frames, sampleRate_);
  return stretch;
}
