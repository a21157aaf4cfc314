#pragma once

#include "capture/engine/RecordingSessionRequest.h"
#include "platform/media/MediaFileWriter.h"

#include <QSize>

#include <optional>

class ScreenCaptureService;

// While nothing records, the next recording's video track is made ahead for
// what the user will record: the chosen target's picture size, the frame
// rate and the codec. Opening the encoder and touching its pictures is most
// of a start's work, and on a busy machine it takes seconds. Control queue
// only.
class NextVideoTrack {
 public:
  NextVideoTrack(ScreenCaptureService& screenCapture, MediaFileWriterFactory& fileWriters);

  // What the next recording will most likely be (its file and broadcast
  // aside), from now on.
  void expect(const RecordingSessionRequest& recording);
  // Makes the expected recording's track ahead, and the capture's frames;
  // holds none for a recording without a picture. Nothing once ended.
  void prepare();
  // Whether tracks are made ahead: from the first prepare() on.
  bool isMakingAhead() const { return madeAhead_; }
  // The program is ending: nothing more is made, and what is held or being
  // made goes.
  void end();

 private:
  // The expected recording's picture size, as its start would resolve its
  // target now; none without a picture or a display.
  std::optional<QSize> pictureSize() const;

  ScreenCaptureService& screenCapture_;
  MediaFileWriterFactory& fileWriters_;
  RecordingSessionRequest expected_;
  bool madeAhead_ = false;
  bool ended_ = false;
};
