#pragma once

#include "core/CaptureTypes.h"
#include "core/FileFormats.h"
#include "live/LiveSettings.h"

#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>

// What the engine needs to start one session.
struct RecordingSessionRequest {
  CaptureTargetMode mode = CaptureTargetMode::area;
  QRectF areaRect;                          // root coordinates; area mode
  std::optional<uint32_t> selectedWindowID;  // window mode
  std::optional<uint32_t> preferredDisplayID;
  std::optional<QString> outputPath;  // none: live only
  VideoFileFormat videoFormat = VideoFileFormat::mp4;
  int fps = 30;
  bool useHEVC = false;
  std::optional<LiveStreamConfig> liveStreamConfig;  // none: no broadcast

  // An audio-only file without a broadcast needs no picture at all.
  bool isAudioOnlyMinimalVideo() const { return isAudioOnly(videoFormat) && !liveStreamConfig; }
};
