// The engine's parts put together, and the operations it hands to them: the
// sound inputs and the idle monitor, the visual options, the broadcast's
// joining and leaving, screenshots.
#include "capture/engine/RecordingEngine.h"

#include "audio/AudioIsolation.h"
#include "audio/MicrophoneSource.h"
#include "audio/RepeatingTimer.h"
#include "capture/engine/EngineOptions.h"
#include "capture/engine/NextVideoTrack.h"
#include "capture/engine/ScreenshotTaker.h"
#include "capture/engine/SessionBroadcast.h"
#include "capture/engine/SessionWriter.h"
#include "capture/engine/SoundInputs.h"
#include "capture/engine/SystemSoundMeter.h"
#include "capture/engine/SystemSoundRoute.h"
#include "core/MainQueue.h"
#include "live/LiveBroadcast.h"

namespace {

// Longer than a hand rests between the steps of a drag, short enough that
// the track is under way by the time the user reaches for the shortcut.
constexpr double expectationSettleSeconds = 0.5;

}  // namespace

// Members are built in their declaration order. options_, broadcast_ and systemMeter_ must
// therefore come before the parts whose initializers dereference them.
RecordingEngine::RecordingEngine(Platform platform, Components components, QObject* parent)
    : QObject(parent),
      platform_(platform),
      components_(std::move(components)),
      options_(std::make_unique<EngineOptions>()),
      broadcast_(std::make_unique<SessionBroadcast>(components_.liveCoordinator.get())),
      systemMeter_(std::make_unique<SystemSoundMeter>(*options_, components_.microphone.get(),
                                                      [this](float level, const std::vector<double>& bars) {
                                                        // Meter readings go through postReport instead of
                                                        // being called on the meter's own thread.
                                                        postReport(&RecordingEngine::onSystemAudioMeter, level, bars);
                                                      })),
      soundInputs_(std::make_unique<SoundInputs>(*options_, components_.microphone.get(), components_.isolator.get(),
                                                 *systemMeter_)),
      writer_(std::make_unique<SessionWriter>(
          SessionWriter::Collaborators{platform_.now, *options_, *systemMeter_, *broadcast_,
                                       components_.microphone.get(), components_.blackDetector.get(),
                                       components_.webcam.get(), components_.compositor.get()},
          SessionWriter::Reports{
              [this](bool black) { postReport(&RecordingEngine::onBlackScreenWarningChanged, black); },
              [this](const QString& file, const QString& cause) {
                postReport(&RecordingEngine::onFileWriteFailure, file, cause);
              }},
          platform_.soundHandOffWait)),
      systemSound_(std::make_unique<SystemSoundRoute>(
          platform_.screenCapture, platform_.systemAudio, components_.isolator.get(), controlQueue_,
          SystemSoundRoute::Destinations{
              *systemMeter_, [this](AudioSampleBuffer buffer) { handOffSessionSound(std::move(buffer)); },
              [this](const QString& reason) { reportSystemAudioLost(reason); }})),
      screenshots_(std::make_unique<ScreenshotTaker>(platform_.screenCapture, *options_)),
      nextVideoTrack_(std::make_unique<NextVideoTrack>(platform_.screenCapture, platform_.fileWriters)) {
  // The microphone is optional. The handler checks onMicAudioMeter on every reading, so it can be
  // assigned after construction.
  if (components_.microphone) {
    components_.microphone->setMeterHandler([this](float level, const std::vector<double>& bars) {
      if (onMicAudioMeter) onMicAudioMeter(level, bars);
    });
  }
  // The live coordinator is optional, and its status and notice forwarders check their targets on
  // each call.
  if (components_.liveCoordinator) {
    components_.liveCoordinator->setStatusHandler([this](const LiveSignalQuality& quality, int kbps) {
      if (onLiveStatusUpdate) onLiveStatusUpdate(quality, kbps);
    });
    components_.liveCoordinator->setNoticeHandler([this](const QString& message) {
      if (onLiveNotice) onLiveNotice(message);
    });
  }
}

RecordingEngine::~RecordingEngine() {
  // Streams deliver to the queues: end them before anything they reach goes.
  controlQueue_.sync([this] {
    endSession();
    systemSound_->close();
  });
  writerQueue_.sync([this] { writer_->cancel(); });
  broadcast_->stop();
}

void RecordingEngine::setPresentationOverlay(std::weak_ptr<WindowAnnotationSource> overlay) {
  writer_->setPresentationOverlay(std::move(overlay));
}

void RecordingEngine::updateActiveWindowFrame(const QRectF& windowFrame) {
  // This replaces only the window frame under the options lock. The control queue may also set
  // this field.
  options_->change([&](EngineOptions::Values& options) { options.activeWindowFrame = windowFrame; });
}

// The sound inputs and the idle monitor.

void RecordingEngine::configureAudio(bool systemEnabled, bool micEnabled, const std::optional<QString>& micDeviceID) {
  soundInputs_->configure(systemEnabled, micEnabled, micDeviceID);
}

void RecordingEngine::configureVolumesAndIsolation(float recordingSystemVolume, float recordingMicVolume,
                                                   std::optional<int32_t> isolateOwnerPID,
                                                   const std::optional<QString>& isolateApplicationId,
                                                   float lectureListenVolume) {
  soundInputs_->configureVolumesAndIsolation(recordingSystemVolume, recordingMicVolume, isolateOwnerPID,
                                             isolateApplicationId, lectureListenVolume);
}

// Stops the microphone, isolator, webcam and broadcast, each only if present. The system sound
// route is left as it is.
void RecordingEngine::shutdownAllAudio() {
  if (components_.microphone) components_.microphone->stop();
  if (components_.isolator) components_.isolator->stop();
  if (components_.webcam) components_.webcam->stop();
  broadcast_->stop();
}

void RecordingEngine::startIdleSystemAudioMonitorIfPossible(std::optional<CaptureTargetMode> mode,
                                                            std::optional<uint32_t> selectedWindowID,
                                                            bool forceRestart, std::function<void()> completion) {
  // The monitor hears the whole output: the capture target it is asked for
  // does not change what it records.
  Q_UNUSED(mode);
  Q_UNUSED(selectedWindowID);
  // The monitor starts on the control queue and the next track is prepared there too. Any
  // completion runs back on the main queue.
  controlQueue_.async([this, forceRestart, completion = std::move(completion)] {
    runStartIdleMonitor(forceRestart);
    prepareNextRecording();
    if (completion) MainQueue::post(this, completion);
  });
}

void RecordingEngine::stopIdleSystemAudioMonitor(std::function<void()> completion) {
  controlQueue_.async([this, completion = std::move(completion)] {
    // A running session keeps the system sound stream it took over.
    if (!sessionRunning_) systemSound_->close();
    if (completion) MainQueue::post(this, completion);
  });
}

void RecordingEngine::expectRecording(const RecordingSessionRequest& recording) {
  // Each call takes a new number. For example, three calls within 0.5 s get 1, 2 and 3, and only
  // the delayed check for 3 goes on.
  const uint64_t expectation = ++latestExpectation_;
  controlQueue_.async([this, recording] { nextVideoTrack_->expect(recording); });
  // While the user drags the area or resizes the window, one expectation
  // follows another: the track is made for the one that holds.
  MainQueue::postAfter(expectationSettleSeconds, this, [this, expectation] {
    if (expectation != latestExpectation_.load()) return;
    controlQueue_.async([this] {
      // A track is prepared only after making ahead has begun, which is the first prepare() run
      // from the idle monitor start.
      if (nextVideoTrack_->isMakingAhead()) prepareNextRecording();
    });
  });
}

void RecordingEngine::stopMakingAhead() {
  // Ends making ahead on the control queue, after any work already queued there.
  controlQueue_.async([this] { nextVideoTrack_->end(); });
}

// On the control queue, behind any session's start or stop; never while a
// session takes the monitor's stream.
void RecordingEngine::runStartIdleMonitor(bool forceRestart) {
  // Skipped while a session runs, since the session holds the stream.
  if (!sessionRunning_) systemSound_->startIdleMonitor(forceRestart);
}

bool RecordingEngine::hearsSystemAudio() const { return systemSound_->hearsSystemAudio(); }

// The visual options and the broadcast's joining and leaving.

void RecordingEngine::updateLiveVisualOptions(const VisualOptions& visual) {
  options_->change([&](EngineOptions::Values& options) { options.visual = visual; });
  // Without a webcam only the options change. With one, its state follows webcamEnabled.
  if (!components_.webcam) return;
  if (visual.webcamEnabled) {
    components_.webcam->start();
  } else {
    components_.webcam->stop();
  }
}

RecordingEngine::VisualOptions RecordingEngine::visualOptions() const {
  // Returns the visual part of a copy taken under the lock.
  return options_->snapshot().visual;
}

std::optional<AppError> RecordingEngine::attachLiveBroadcastToRunningSession(const LiveStreamConfig& config) {
  // An error is returned when the broadcast cannot join.
  return broadcast_->join(config);
}

void RecordingEngine::detachLiveBroadcastOnly() { broadcast_->stop(); }

bool RecordingEngine::isLiveBroadcastRunning() const { return broadcast_->isRunning(); }

// Screenshots.

void RecordingEngine::captureScreenshot(const ScreenshotRequest& request,
                                        std::function<void(std::variant<QImage, AppError>)> completion) {
  // The screenshot is taken on the control queue and its result is delivered on the main queue. A
  // null completion is skipped there.
  controlQueue_.async([this, request, completion = std::move(completion)] {
    auto result = screenshots_->take(request);
    MainQueue::post(this, [completion, result] {
      if (completion) completion(result);
    });
  });
}
