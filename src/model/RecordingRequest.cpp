/*
 * Builds a recording request: the capture target fills in its own part, then the preferred video
 * format, frame rate and HEVC choice are copied.
 */
#include "model/RecordingRequest.h"

#include "model/capture/CaptureTargetModel.h"
#include "model/preferences/PreferencesModel.h"

RecordingSessionRequest recordingRequest(const CaptureTargetModel& target, const PreferencesModel& preferences) {
  RecordingSessionRequest request;
  target.describeTarget(request);
  request.videoFormat = preferences.videoFileFormat();
  request.fps = preferences.fps();
  request.useHEVC = preferences.useHEVC();
  return request;
}
