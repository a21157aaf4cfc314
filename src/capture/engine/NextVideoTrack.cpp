#include "capture/engine/NextVideoTrack.h"

#include "capture/engine/CaptureTargetResolver.h"
#include "capture/engine/RecordingSessionRequest.h"
#include "platform/display/ScreenCapture.h"

#include <unistd.h>

NextVideoTrack::NextVideoTrack(ScreenCaptureService& screenCapture, MediaFileWriterFactory& fileWriters)
    : screenCapture_(screenCapture),
      fileWriters_(fileWriters),
      fps_(RecordingSessionRequest{}.fps),
      useHEVC_(RecordingSessionRequest{}.useHEVC) {}

bool NextVideoTrack::expectPictureSettings(int fps, bool useHEVC) {
  const bool changed = fps != fps_ || useHEVC != useHEVC_;
  fps_ = fps;
  useHEVC_ = useHEVC;
  return changed && madeAhead_;
}

void NextVideoTrack::expect(const RecordingFileSetup::Options& file) {
  pictureSize_ = QSize(file.width, file.height);
  fps_ = file.fps;
  useHEVC_ = file.useHEVC;
}

void NextVideoTrack::prepare() {
  madeAhead_ = true;
  if (!pictureSize_) {
    QString error;
    const auto content = screenCapture_.shareableContent(error);
    if (!content) return;
    const CaptureTargetResolver::Target target{CaptureTargetMode::fullScreen, {}, std::nullopt, std::nullopt, fps_,
                                               false};
    const auto resolved = CaptureTargetResolver::resolve(target, *content, {}, getpid());
    const auto* display = std::get_if<CaptureTargetResolver::Resolved>(&resolved);
    if (!display) return;
    pictureSize_ = QSize(display->width, display->height);
  }
  fileWriters_.prepareVideoTrack(RecordingFileSetup::videoSettings(
      {{}, RecordingSessionRequest{}.videoFormat, useHEVC_, fps_, pictureSize_->width(), pictureSize_->height(),
       false}));
  // The capture's frames have the track's size in the usual recordings.
  screenCapture_.prepareFrames(pictureSize_->width(), pictureSize_->height());
}
