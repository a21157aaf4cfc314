#pragma once

#include "FlvTags.h"

#include <cstdint>
#include <vector>

// What the tags a server recorded of a live stream say about it.
struct LiveRecordingFacts {
  int pictures = 0;
  int keyFrames = 0;
  int soundFrames = 0;
  bool startsWithKeyFrame = false;
  // A picture shown at another time than it is decoded (a B-frame needs that).
  bool anyCompositionOffset = false;
  uint32_t longestKeyFrameSpacingMs = 0;
  bool picturesInOrder = true;
  bool soundInOrder = true;
  std::vector<QByteArray> picturePayloads;
};
LiveRecordingFacts examineLiveRecording(const std::vector<FlvTag>& tags);
