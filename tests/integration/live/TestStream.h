#pragma once

#include "FlvTags.h"

#include <QString>

#include <vector>

// A synthetic H.264 + AAC stream made by the ffmpeg tool: a test picture and
// a tone, key frames at a fixed interval, no B-frames.
struct TestStreamFormat {
  int width = 640;
  int height = 360;
  int fps = 30;
  double seconds = 4;
  int keyFrameInterval = 30;  // frames
  int videoKbps = 800;
};

// The FLV file, made once per format and process in a temporary folder; empty
// when ffmpeg failed.
QString testStreamFile(const TestStreamFormat& format);
std::vector<FlvTag> testStreamTags(const TestStreamFormat& format);
