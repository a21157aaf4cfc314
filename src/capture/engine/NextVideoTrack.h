#pragma once

#include "platform/media/MediaFileWriter.h"

#include <optional>

class ScreenCaptureService;

// While nothing records, the next recording's video track is made ahead:
// opening the encoder and touching its pictures is most of a start's work,
// and on a busy machine it takes seconds. Control queue only.
class NextVideoTrack {
 public:
  NextVideoTrack(ScreenCaptureService& screenCapture, MediaFileWriterFactory& fileWriters);

  // The track the next recording most likely has: the one this one has.
  void expect(const VideoTrackSettings& track);
  // Makes the expected track ahead; before any recording, the usual one is
  // guessed: the whole main display at the usual rate.
  void prepare();

 private:
  ScreenCaptureService& screenCapture_;
  MediaFileWriterFactory& fileWriters_;
  std::optional<VideoTrackSettings> track_;  // control queue only
};
