// Session control: starting and stopping on the control queue, pausing,
// finishing at exit, the silence ticker, and the unexpected stops.
#include "capture/engine/RecordingEngine.h"

#include "audio/MicrophoneSource.h"
#include "audio/RepeatingTimer.h"
#include "capture/engine/CaptureTargetResolver.h"
#include "capture/engine/EngineOptions.h"
#include "capture/engine/NextVideoTrack.h"
#include "capture/engine/RecordingFileSetup.h"
#include "capture/engine/SessionBroadcast.h"
#include "capture/engine/SessionWriter.h"
#include "capture/engine/SystemSoundRoute.h"
#include "core/Localization.h"
#include "core/MainQueue.h"

#include <algorithm>
#include <chrono>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Every capture failure here has domain "BrivoraCapture" and code 1; only the reason text differs.
AppError captureError(const QString& reason) { return {u"BrivoraCapture"_s, 1, reason}; }

// The ticker's shortest period: checkSilence never returns less, so fillSilence is queued at most
// once per 100 ms.
constexpr std::chrono::milliseconds silenceFillInterval(100);
// SilenceFill takes over after half a second without sound, and sound
// waits at most 50 ms for the writer queue: while sound came more lately
// than this, no silence can be due, and the writer queue is left asleep.
const MediaTime quietBeforeSilence(2, 5);
// The longest wait checkSilence returns while sound is still recent, so the ticker looks again
// soon even when the computed gap is long.
constexpr std::chrono::milliseconds longestSilenceLook(400);

}  // namespace

// Starting.

void RecordingEngine::startRecording(const RecordingSessionRequest& request,
                                     std::function<void(std::optional<AppError>)> completion) {
  // The whole start runs on the control queue, so it is serialized with stopRecording and
  // finishForExit. The completion is posted back to the main queue, where an empty optional means
  // success.
  controlQueue_.async([this, request, completion = std::move(completion)] {
    auto result = runStart(request);
    // The meters and the sound trigger must not go dead after a failed start.
    if (result) {
      // Reached only on failure, because result holds an error. On success sessionRunning_ is
      // true, so prepareNextRecording would do nothing anyway.
      runStartIdleMonitor(false);
      prepareNextRecording();
    }
    MainQueue::post(this, [completion, result] {
      if (completion) completion(result);
    });
  });
}

std::optional<AppError> RecordingEngine::runStart(const RecordingSessionRequest& request) {
  // Cleared first, so finishForExit cannot hand back the previous session's file if this start
  // fails.
  lastStoppedFile_.reset();
  const bool audioOnlyMinimalVideo = request.isAudioOnlyMinimalVideo();
  // The 2 fps rate only goes into target resolution. In this mode no video stream is created,
  // while the file and the broadcast still get request.fps.
  const int captureFPS = audioOnlyMinimalVideo ? 2 : request.fps;

  QString error;
  const auto content = platform_.screenCapture.shareableContent(error);
  if (!content) return captureError(error);
  const auto capturable = options_->snapshot().visual.capturableAnnotationWindowIDs;
  const CaptureTargetResolver::Target target{request.mode, request.areaRect, request.selectedWindowID,
                                             request.preferredDisplayID, captureFPS, audioOnlyMinimalVideo};
  auto resolvedOrError = CaptureTargetResolver::resolve(target, *content, capturable, getpid());
  if (auto* failure = std::get_if<AppError>(&resolvedOrError)) return *failure;
  const auto resolved = std::get<CaptureTargetResolver::Resolved>(resolvedOrError);
  // Set only when the resolver reports a window frame; other readers of the options see the
  // captured window's frame.
  if (resolved.windowFrame) {
    options_->change([&](EngineOptions::Values& options) { options.activeWindowFrame = *resolved.windowFrame; });
  }

  RecordingFileSetup::OpenedWriter opened;
  // Without an output path, opened keeps no writer, and the session is live only.
  if (request.outputPath) {
    const RecordingFileSetup::Options file{*request.outputPath, request.videoFormat, request.useHEVC, request.fps,
                                           resolved.width,      resolved.height,      audioOnlyMinimalVideo};
    auto openedOrError = RecordingFileSetup::open(platform_.fileWriters, file);
    if (auto* failure = std::get_if<AppError>(&openedOrError)) return *failure;
    opened = std::move(std::get<RecordingFileSetup::OpenedWriter>(openedOrError));
  }

  if (request.liveStreamConfig) {
    if (const auto refused =
            broadcast_->start(*request.liveStreamConfig, resolved.width, resolved.height, request.fps)) {
      // A refused broadcast cancels the already started file, so no writer is left open.
      if (opened.writer) opened.writer->cancelWriting();
      return refused;
    }
  }

  // The new generation makes callbacks bound to any earlier stream stale. The two report flags are
  // reset so this session can report each kind of loss once.
  const uint64_t generation = ++sessionGeneration_;
  unexpectedStopReported_ = false;
  systemAudioLossReported_ = false;
  broadcast_->noteSession(resolved.width, resolved.height, request.fps, audioOnlyMinimalVideo);
  // Synchronous, so the writer has begun before the first frame or silence fill for this
  // generation reaches the writer queue.
  writerQueue_.sync([&] {
    writer_->begin({generation, request.mode, audioOnlyMinimalVideo, std::move(opened), request.outputPath});
  });

  const EngineOptions::Values options = options_->snapshot();
  // The microphone is started only if it is enabled and not already running; a running one is
  // reused with its current device.
  if (options.micEnabled && components_.microphone && !components_.microphone->isRunning()) {
    components_.microphone->start(options.selectedMicDeviceID);
  }

  // A recording of the picture alone needs no sound server: the silence
  // fill keeps its sound track running without one.
  const SystemSoundRoute::Start sound = systemSound_->open(error);
  // A sound route that is not running fails the start only when system audio or the microphone is
  // wanted. abandonStart gets no stream because none exists yet.
  if (sound != SystemSoundRoute::Start::running && (options.systemAudioEnabled || options.micEnabled)) {
    abandonStart(nullptr);
    if (sound == SystemSoundRoute::Start::serverSilent) {
      return captureError(::tr("사운드 서버가 응답하지 않아 소리를 녹음할 수 없습니다. 시스템 오디오와 마이크를 끄면 "
                               "화면만 녹화할 수 있습니다.",
                               "The sound server is not answering, so no sound can be recorded. Switch off system "
                               "audio and the microphone to record the picture alone."));
    }
    return captureError(::tr(u"시스템 오디오를 녹음할 수 없습니다: "_s, u"System audio cannot be recorded: "_s) + error);
  }
  // Captures this session's generation, so a stop reported by a stream from an ended session is
  // dropped in reportStreamStop.
  const auto onStop = [this, generation](const QString& reason) { reportStreamStop(generation, reason); };
  std::unique_ptr<VideoCaptureStream> video;
  if (!audioOnlyMinimalVideo) {
    video = platform_.screenCapture.createStream(
        resolved.filter, resolved.configuration, writerQueue_,
        [this, generation](const VideoFrame& frame) { writer_->takeFrame(frame, generation); }, onStop);
  }
  // A stream that fails to start is handed to abandonStart, which stops it, stops the broadcast
  // and cancels the writer before the error returns.
  if (video && !video->start(error)) {
    abandonStart(std::move(video));
    return captureError(error);
  }
  // sessionRunning_ becomes true only after every step succeeded; feeding sound and the silence
  // ticker follow.
  sessionVideo_ = std::move(video);
  sessionRunning_ = true;
  systemSound_->feedSession();
  silenceTicker_ = std::make_unique<RepeatingTimer>(silenceFillInterval,
                                                    [this, generation] { return checkSilence(generation); });
  return std::nullopt;
}

// Returns the delay until the next check. If sound was heard and has been quiet for less than
// quietBeforeSilence, it waits out the remaining gap clamped to 100–400 ms: 250 ms left gives 250
// ms, 30 ms left gives 100 ms. Otherwise, with no sound heard yet or quiet long enough, it queues
// a silence fill for the generation and returns 100 ms.
std::chrono::milliseconds RecordingEngine::checkSilence(uint64_t generation) {
  if (const std::optional<MediaTime> heard = systemSound_->sessionSoundUntil()) {
    const MediaTime quiet = platform_.now() - *heard;
    if (quiet < quietBeforeSilence) {
      const std::chrono::milliseconds untilDue((quietBeforeSilence - quiet).convertedTo(1000).value());
      return std::clamp(untilDue, silenceFillInterval, longestSilenceLook);
    }
  }
  writerQueue_.async([this, generation] { writer_->fillSilence(generation); });
  return silenceFillInterval;
}

void RecordingEngine::abandonStart(std::unique_ptr<VideoCaptureStream> video) {
  if (video) video->stop();
  broadcast_->stop();
  // Synchronous, so the writer is cancelled before the failed start reports its error.
  writerQueue_.sync([this] { writer_->cancel(); });
}

// Stopping.

void RecordingEngine::stopRecording(std::function<void(std::optional<QString>)> completion) {
  controlQueue_.async([this, completion = std::move(completion)] {
    auto location = runStop();
    MainQueue::post(this, [completion, location] {
      if (completion) completion(location);
    });
  });
}

std::optional<QString> RecordingEngine::runStop() {
  const auto location = finishSession();
  postReport(&RecordingEngine::onBlackScreenWarningChanged, false);
  // Runs after every stop: the black-screen warning is cleared and, with sessionRunning_ now
  // false, the next video track is prepared.
  runStartIdleMonitor(false);
  prepareNextRecording();
  return location;
}

void RecordingEngine::prepareNextRecording() {
  if (!sessionRunning_) nextVideoTrack_->prepare();
}

std::optional<QString> RecordingEngine::finishSession() {
  // The broadcast and the video are stopped first so no new pictures arrive. recordingEnd is taken
  // before waiting for sound, and the writer finishes the file at that time.
  broadcast_->stop();
  if (sessionVideo_) sessionVideo_->stop();
  const MediaTime recordingEnd = platform_.now();
  systemSound_->waitForSessionSound(recordingEnd);
  // Bumping the generation before finishing keeps a requested stop from being reported as
  // unexpected.
  endSession();
  std::optional<QString> location;
  writerQueue_.sync([&] { location = writer_->finish(recordingEnd); });
  // Kept for finishForExit, which returns it when no session is running.
  lastStoppedFile_ = location;
  return location;
}

void RecordingEngine::endSession() {
  // A stream that stops on request is not an unexpected stop.
  ++sessionGeneration_;
  systemSound_->stopFeedingSession();
  silenceTicker_.reset();
  if (sessionVideo_) sessionVideo_->stop();
  sessionVideo_.reset();
  sessionRunning_ = false;
}

// Finishing at exit.

std::optional<QString> RecordingEngine::finishForExit(std::chrono::milliseconds limit) {
  // Queued behind a start or a stop under way, so it finishes what they leave.
  const auto finished = controlQueue_.syncWithin<std::optional<QString>>(
      limit, [this] { return sessionRunning_ ? finishSession() : lastStoppedFile_; });
  // If the limit passes before the control queue runs the block, the result is empty and no file
  // is returned.
  return finished.value_or(std::nullopt);
}

// Pausing and resuming.

void RecordingEngine::setPaused(bool paused) {
  // Now, not when the writer queue gets to it: by then samples of both
  // streams from after this moment may have come and gone.
  const MediaTime requested = platform_.now();
  // Queued asynchronously, but stamped with the time of the call, so the writer applies the pause
  // at that moment.
  writerQueue_.async([this, paused, requested] { writer_->setPaused(paused, requested); });
}

int RecordingEngine::droppedFramesOfLastSession() const { return writer_->droppedFramesOfLastSession(); }

void RecordingEngine::handOffSessionSound(AudioSampleBuffer buffer) {
  // A drain task is queued only when leaveSound returns true, and the current generation goes with
  // the sound.
  if (writer_->leaveSound(std::move(buffer), sessionGeneration_.load())) {
    writerQueue_.async([this] { writer_->takeWaitingSound(); });
  }
}

// Unexpected stops.

void RecordingEngine::reportSystemAudioLost(const QString& reason) {
  // The exchange lets only the first loss per session through, from any thread; runStart resets
  // the flag.
  if (systemAudioLossReported_.exchange(true)) return;
  postReport(&RecordingEngine::onSystemAudioLost, reason);
}

void RecordingEngine::reportStreamStop(uint64_t generation, const QString& reason) {
  // Drops stops from an earlier generation, including every requested stop, because endSession
  // bumps it first. The exchange reports at most one per session.
  if (generation != sessionGeneration_.load() || unexpectedStopReported_.exchange(true)) return;
  postReport(&RecordingEngine::onStreamUnexpectedStop, reason);
}
