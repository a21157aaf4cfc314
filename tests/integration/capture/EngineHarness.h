#pragma once

#include "capture/engine/RecordingEngine.h"
#include "platform/display/x11/capture/XcbScreenCaptureService.h"
#include "platform/media/ffmpeg/FfmpegMediaFileWriter.h"
#include "platform/sound/pulse/PulseMicrophoneDevices.h"
#include "platform/sound/SoundServerControl.h"
#include "platform/sound/pulse/PulseSystemAudioCapture.h"

#include <QImage>

#include <memory>
#include <optional>
#include <variant>

// Services that stand in front of the real ones (a benchmark times them
// this way); none means the real ones alone.
struct EngineHarnessOverrides {
  ScreenCaptureService* screens = nullptr;
  MediaFileWriterFactory* writers = nullptr;
  // How the isolator reaches the sound server.
  SoundServerControl::Connector isolatorConnector;
};

// The recording engine on the real platform ($DISPLAY, a sound server and the
// FFmpeg writer) with its real frame and audio components, driven as the app
// drives it: calls from the main thread, completions awaited by spinning the
// event loop.
class EngineHarness {
 public:
  using Overrides = EngineHarnessOverrides;
  // An empty sound server means $PULSE_SERVER. Without a live coordinator
  // the engine refuses to go live.
  explicit EngineHarness(const QString& soundServer = {}, std::unique_ptr<LiveBroadcast> live = nullptr,
                         Overrides overrides = {});
  ~EngineHarness();

  EngineHarness(const EngineHarness&) = delete;
  EngineHarness& operator=(const EngineHarness&) = delete;

  RecordingEngine& engine() { return *engine_; }
  // The engine's isolator, to see when it has taken over an application,
  // and how its bridge to the recording fared.
  AudioIsolation& isolator() { return *isolator_; }

  // Starts the idle monitor and waits for its first sound, as the app has it
  // running long before a session: a newly opened stream on an idle output
  // delivers nothing for a second or two.
  bool startIdleMonitor();
  std::optional<AppError> start(const RecordingSessionRequest& request);
  // The finished file, or none.
  std::optional<QString> stop();
  bool isRecording() const { return recording_; }
  std::variant<QImage, AppError> screenshot(const RecordingEngine::ScreenshotRequest& request);

 private:
  XcbScreenCaptureService screens_;
  PulseSystemAudioCapture sound_;
  PulseMicrophoneDevices microphones_;
  FfmpegMediaFileWriterFactory writers_;
  AudioIsolation* isolator_ = nullptr;  // owned by the engine
  std::unique_ptr<RecordingEngine> engine_;
  bool recording_ = false;
};
