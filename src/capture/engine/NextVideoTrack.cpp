#include "capture/engine/NextVideoTrack.h"

#include "capture/engine/CaptureTargetResolver.h"
#include "capture/engine/RecordingFileSetup.h"
#include "capture/engine/RecordingSessionRequest.h"
#include "platform/display/ScreenCapture.h"

#include <unistd.h>

NextVideoTrack::NextVideoTrack(ScreenCaptureService& screenCapture, MediaFileWriterFactory& fileWriters)
    : screenCapture_(screenCapture), fileWriters_(fileWriters) {}

void NextVideoTrack::expect(const VideoTrackSettings& track) { track_ = track; }

void NextVideoTrack::prepare() {
  if (!track_) {
    QString error;
    const auto content = screenCapture_.shareableContent(error);
    if (!content) return;
    const RecordingSessionRequest usual;
    const CaptureTargetResolver::Target target{CaptureTargetMode::fullScreen, {}, std::nullopt, std::nullopt,
                                               usual.fps, false};
    const auto resolved = CaptureTargetResolver::resolve(target, *content, {}, getpid());
    const auto* display = std::get_if<CaptureTargetResolver::Resolved>(&resolved);
    if (!display) return;
    track_ = RecordingFileSetup::videoSettings(
        {{}, usual.videoFormat, usual.useHEVC, usual.fps, display->width, display->height, false});
  }
  fileWriters_.prepareVideoTrack(*track_);
  // The capture's frames have the track's size in the usual recordings.
  screenCapture_.prepareFrames(track_->width, track_->height);
}
