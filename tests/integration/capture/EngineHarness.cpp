/*
 * Builds a RecordingEngine on real platform services and components, and turns its callback-based
 * calls into blocking ones. Each call hands the engine a completion lambda that writes into
 * locals, then spins the event loop with spinUntil until that lambda ran or 20 s passed. Overrides
 * swap in other screen capture, writer or isolator connections, and otherwise the harness's own
 * members serve.
 */
#include "EngineHarness.h"

#include "EventLoopWait.h"
#include "audio/AppAudioIsolator.h"
#include "audio/MicrophoneCapturer.h"
#include "capture/compositor/BlackScreenDetector.h"
#include "capture/compositor/VideoFrameCompositor.h"
#include "platform/sound/pulse/PulseSoundServerControl.h"

using namespace Qt::StringLiterals;

namespace {

constexpr std::chrono::seconds completionLimit{20};

// Timeouts come back as an EngineHarness error with code 1.
AppError timedOut(const QString& what) { return {u"EngineHarness"_s, 1, what + u" did not complete"_s}; }

}  // namespace

EngineHarness::EngineHarness(const QString& soundServer, std::unique_ptr<LiveBroadcast> live, Overrides overrides)
    : sound_(soundServer), microphones_(soundServer) {
  RecordingEngine::Components components;
  components.blackDetector = std::make_unique<BlackScreenDetector>();
  components.compositor = std::make_unique<VideoFrameCompositor>();
  components.microphone = std::make_unique<MicrophoneCapturer>(microphones_);
  // Uses the override connector when one is set, and otherwise the Pulse connector for the same
  // server.
  auto isolator = std::make_unique<AppAudioIsolator>(
      overrides.isolatorConnector ? overrides.isolatorConnector : PulseSoundServerControl::connector(soundServer));
  // A raw pointer is kept before ownership moves into the engine.
  isolator_ = isolator.get();
  components.isolator = std::move(isolator);
  components.liveCoordinator = std::move(live);
  ScreenCaptureService& screens = overrides.screens ? *overrides.screens : screens_;
  MediaFileWriterFactory& writers = overrides.writers ? *overrides.writers : writers_;
  engine_ =
      std::make_unique<RecordingEngine>(RecordingEngine::Platform{screens, sound_, writers}, std::move(components));
}

EngineHarness::~EngineHarness() {
  // The engine goes first, while the services it refers to still exist.
  engine_.reset();
}

bool EngineHarness::startIdleMonitor() {
  bool heard = false;
  // The callback writes to a local and is cleared again before that local goes out of scope.
  engine_->onSystemAudioMeter = [&heard](float, const std::vector<double>&) { heard = true; };
  engine_->startIdleSystemAudioMonitorIfPossible(std::nullopt, std::nullopt, false);
  const bool running = spinUntil([&] { return heard; }, completionLimit);
  engine_->onSystemAudioMeter = nullptr;
  return running;
}

std::optional<AppError> EngineHarness::start(const RecordingSessionRequest& request) {
  bool done = false;
  std::optional<AppError> result;
  engine_->startRecording(request, [&](std::optional<AppError> error) {
    result = error;
    done = true;
  });
  // On a timeout, recording_ keeps its earlier value.
  if (!spinUntil([&] { return done; }, completionLimit)) return timedOut(u"Starting"_s);
  recording_ = !result;
  return result;
}

std::optional<QString> EngineHarness::stop() {
  bool done = false;
  std::optional<QString> result;
  engine_->stopRecording([&](std::optional<QString> location) {
    result = location;
    done = true;
  });
  // The result of the wait is not checked: on a timeout, result stays none and the call reads as
  // "no file".
  spinUntil([&] { return done; }, completionLimit);
  recording_ = false;
  return result;
}

std::variant<QImage, AppError> EngineHarness::screenshot(const RecordingEngine::ScreenshotRequest& request) {
  std::optional<std::variant<QImage, AppError>> result;
  engine_->captureScreenshot(request, [&](std::variant<QImage, AppError> outcome) { result = std::move(outcome); });
  if (!spinUntil([&] { return result.has_value(); }, completionLimit)) return timedOut(u"The screenshot"_s);
  return *result;
}
