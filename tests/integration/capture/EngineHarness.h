#pragma once

#include "capture/RecordingEngine.h"
#include "platform/display/XcbScreenCaptureService.h"
#include "platform/media/FfmpegMediaFileWriter.h"
#include "platform/sound/PulseSystemAudioCapture.h"

#include <QImage>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

// The recording engine on the real platform ($DISPLAY, $PULSE_SERVER and the
// FFmpeg writer) with its real frame components, driven as the app drives it:
// calls from the main thread, completions awaited by spinning the event loop.
// Flipped coordinates follow the X display's screens while it lives.
class EngineHarness {
 public:
  EngineHarness();
  ~EngineHarness();

  EngineHarness(const EngineHarness&) = delete;
  EngineHarness& operator=(const EngineHarness&) = delete;

  RecordingEngine& engine() { return *engine_; }

  // Starts the idle monitor and waits for its first sound, as the app has it
  // running long before a session: a newly opened stream on an idle output
  // delivers nothing for a second or two.
  bool startIdleMonitor();
  std::optional<AppError> start(const RecordingSessionRequest& request);
  // The finished file, or none.
  std::optional<QString> stop();
  bool isRecording() const { return recording_; }
  std::variant<QImage, AppError> screenshot(const RecordingEngine::ScreenshotRequest& request);

  // Runs the event loop until `done` holds; false when `limit` passed first.
  static bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
  static void spinFor(std::chrono::milliseconds duration);

 private:
  XcbScreenCaptureService screens_;
  PulseSystemAudioCapture sound_;
  FfmpegMediaFileWriterFactory writers_;
  std::unique_ptr<RecordingEngine> engine_;
  bool recording_ = false;
};
