/*
 * Builds the next recording's video track ahead of time from the expected request. pictureSize
 * resolves the target as a start would, and prepare hands the resulting track settings to the
 * writer factory and readies the capture's frames at that size.
 */
#include "capture/engine/NextVideoTrack.h"

#include "capture/engine/CaptureTargetResolver.h"
#include "capture/engine/RecordingFileSetup.h"
#include "platform/display/ScreenCapture.h"

#include <unistd.h>

NextVideoTrack::NextVideoTrack(ScreenCaptureService& screenCapture, MediaFileWriterFactory& fileWriters)
    : screenCapture_(screenCapture), fileWriters_(fileWriters) {}

void NextVideoTrack::expect(const RecordingSessionRequest& recording) { expected_ = recording; }

void NextVideoTrack::end() {
  ended_ = true;
  fileWriters_.prepareVideoTrack(std::nullopt);
}

void NextVideoTrack::prepare() {
  // Once end() has run, no later prepare() makes anything.
  if (ended_) return;
  madeAhead_ = true;
  const std::optional<QSize> size = pictureSize();
  if (!size) {
    // With no picture size, the factory is given no track rather than a stale one.
    fileWriters_.prepareVideoTrack(std::nullopt);
    return;
  }
  fileWriters_.prepareVideoTrack(RecordingFileSetup::videoSettings(
      {{}, expected_.videoFormat, expected_.useHEVC, expected_.fps, size->width(), size->height(), false}));
  // The capture's frames have the track's size in the usual recordings.
  screenCapture_.prepareFrames(size->width(), size->height());
}

std::optional<QSize> NextVideoTrack::pictureSize() const {
  if (expected_.isAudioOnlyMinimalVideo()) return std::nullopt;
  QString error;
  const auto content = screenCapture_.shareableContent(error);
  if (!content) return std::nullopt;
  // The audio-only flag is passed as false here because audio-only requests already returned
  // above.
  const CaptureTargetResolver::Target target{expected_.mode, expected_.areaRect, expected_.selectedWindowID,
                                             expected_.preferredDisplayID, expected_.fps, false};
  // No annotation windows are kept, so every window of this process counts as excluded.
  const auto resolved = CaptureTargetResolver::resolve(target, *content, {}, getpid());
  const auto* picture = std::get_if<CaptureTargetResolver::Resolved>(&resolved);
  if (!picture) return std::nullopt;
  return QSize(picture->width, picture->height);
}
