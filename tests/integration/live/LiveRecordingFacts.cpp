#include "LiveRecordingFacts.h"

#include <algorithm>
#include <optional>

// Walks the tags once, skipping sequence headers and end marks, counting pictures, key frames and
// sound frames, and noting whether each kind's timestamps ever go back; equal times still count as
// in order.
LiveRecordingFacts examineLiveRecording(const std::vector<FlvTag>& tags) {
  LiveRecordingFacts facts;
  std::optional<uint32_t> lastKey;
  std::optional<uint32_t> lastPicture;
  std::optional<uint32_t> lastSound;
  for (const FlvTag& tag : tags) {
    if (!tag.isMedia()) continue;
    if (tag.isAudio()) {
      ++facts.soundFrames;
      if (lastSound && tag.timestampMs < *lastSound) facts.soundInOrder = false;
      lastSound = tag.timestampMs;
      continue;
    }
    // Only the first media picture decides whether the stream starts with a key frame.
    if (facts.pictures == 0) facts.startsWithKeyFrame = tag.isKeyFrame();
    ++facts.pictures;
    facts.picturePayloads.push_back(tag.payload);
    // In an AVC video tag, byte 1 is the packet type and bytes 2 to 4 the composition time offset;
    // a non-zero offset, or a payload too short to hold one, sets the flag.
    if (tag.payload.size() < 5 || tag.payload[2] != 0 || tag.payload[3] != 0 || tag.payload[4] != 0) {
      facts.anyCompositionOffset = true;
    }
    if (lastPicture && tag.timestampMs < *lastPicture) facts.picturesInOrder = false;
    lastPicture = tag.timestampMs;
    if (tag.isKeyFrame()) {
      ++facts.keyFrames;
      // Key frames at 0, 2000 and 3900 ms give a longest spacing of 2000.
      if (lastKey) facts.longestKeyFrameSpacingMs = std::max(facts.longestKeyFrameSpacingMs, tag.timestampMs - *lastKey);
      lastKey = tag.timestampMs;
    }
  }
  return facts;
}
