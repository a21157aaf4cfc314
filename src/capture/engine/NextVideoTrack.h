#pragma once

#include "capture/engine/RecordingFileSetup.h"

#include <QSize>

#include <optional>

class ScreenCaptureService;

// While nothing records, the next recording's video track is made ahead:
// opening the encoder, warming it up and touching its pictures is most of a
// start's work, and on a busy machine it takes seconds. Control queue only.
class NextVideoTrack {
 public:
  NextVideoTrack(ScreenCaptureService& screenCapture, MediaFileWriterFactory& fileWriters);

  // The frame rate and codec the user records with. True when a track was
  // made ahead before and one of these settings is now due.
  bool expectPictureSettings(int fps, bool useHEVC);
  // The track the next recording most likely has: this one's, at the
  // picture settings expected since.
  void expect(const RecordingFileSetup::Options& file);
  // Makes the expected track ahead; before any recording, at the size of the
  // whole main display.
  void prepare();

 private:
  ScreenCaptureService& screenCapture_;
  MediaFileWriterFactory& fileWriters_;
  // Control queue only.
  std::optional<QSize> pictureSize_;  // of the last recording's track
  int fps_;
  bool useHEVC_;
  bool madeAhead_ = false;
};
