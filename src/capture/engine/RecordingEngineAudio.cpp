// Audio options, the idle system-audio monitor and the audio shutdown.
#include "capture/engine/RecordingEngine.h"

#include "audio/AudioIsolation.h"
#include "audio/MicrophoneSource.h"
#include "audio/PCMAudioMixer.h"
#include "capture/engine/EngineOptions.h"
#include "capture/engine/SessionBroadcast.h"
#include "core/MainQueue.h"
#include "live/LiveBroadcast.h"
#include "platform/display/ScreenCapture.h"
#include "platform/sound/SystemAudioCapture.h"

#include <algorithm>
#include <future>

// Stores the choices under the options lock and, in the same step, finds whether the microphone
// must change: its enabled flag or device differs from what was stored. The meter gain follows
// every call, but the microphone is only started or stopped on such a change, so switching device
// A to B restarts it on B while repeating A leaves it running.
void RecordingEngine::configureAudio(bool systemEnabled, bool micEnabled, const std::optional<QString>& micDeviceID) {
  bool touchMicrophone = false;
  float micVolume = 0.0f;
  options_->change([&](EngineOptions::Values& options) {
    // Compared before the assignments below overwrite the stored values.
    touchMicrophone = micEnabled != options.micEnabled || micDeviceID != options.selectedMicDeviceID;
    options.systemAudioEnabled = systemEnabled;
    options.micEnabled = micEnabled;
    options.selectedMicDeviceID = micDeviceID;
    micVolume = options.micVolume;
  });
  // A disabled system sound would otherwise leave its last level on the meter; the idle reading is
  // shown on the main thread, where the callback is set.
  if (!systemEnabled) {
    MainQueue::post(this, [this] {
      const MeterReading idle = MeterReading::idle();
      if (onSystemAudioMeter) onSystemAudioMeter(idle.level, idle.bars);
    });
  }
  if (!components_.microphone) return;
  components_.microphone->setMeterGain(micVolume);
  if (!touchMicrophone) return;
  if (micEnabled) {
    components_.microphone->start(micDeviceID);
  } else {
    components_.microphone->stop();
  }
}

void RecordingEngine::configureVolumesAndIsolation(float recordingSystemVolume, float recordingMicVolume,
                                                   std::optional<int32_t> isolateOwnerPID,
                                                   const std::optional<QString>& isolateApplicationId,
                                                   float lectureListenVolume) {
  // Recording volumes are held to 0 through 2 and the listening volume to 0 through 1, so 2.5
  // becomes 2 and a negative value 0.
  const float systemVolume = std::clamp(recordingSystemVolume, 0.0f, 2.0f);
  const float micVolume = std::clamp(recordingMicVolume, 0.0f, 2.0f);
  const float listenVolume = std::clamp(lectureListenVolume, 0.0f, 1.0f);
  const bool systemEnabled = options_->change([&](EngineOptions::Values& options) {
    options.systemVolume = systemVolume;
    options.micVolume = micVolume;
    return options.systemAudioEnabled;
  });
  if (components_.microphone) components_.microphone->setMeterGain(micVolume);
  if (components_.isolator) {
    components_.isolator->updateConfiguration(isolateOwnerPID, isolateApplicationId, listenVolume, systemEnabled);
  }
}

// The system-audio stream and its route are left as they are.
void RecordingEngine::shutdownAllAudio() {
  if (components_.microphone) components_.microphone->stop();
  if (components_.isolator) components_.isolator->stop();
  if (components_.webcam) components_.webcam->stop();
  broadcast_->stop();
}

void RecordingEngine::startIdleSystemAudioMonitorIfPossible(std::optional<CaptureTargetMode> mode,
                                                            std::optional<uint32_t> selectedWindowID,
                                                            bool forceRestart, std::function<void()> completion) {
  Q_UNUSED(mode);
  Q_UNUSED(selectedWindowID);
  // The capture target is ignored; the monitor start, then the preparing of the next recording,
  // run in turn on the control queue, and the completion is posted to the main thread after both.
  controlQueue_.async([this, forceRestart, completion = std::move(completion)] {
    runStartIdleMonitor(forceRestart);
    prepareNextRecording();
    if (completion) MainQueue::post(this, completion);
  });
}

void RecordingEngine::stopIdleSystemAudioMonitor(std::function<void()> completion) {
  controlQueue_.async([this, completion = std::move(completion)] {
    runStopIdleMonitor();
    if (completion) MainQueue::post(this, completion);
  });
}

// Runs on the control queue, so two requests never overlap and at most one
// stream runs. The monitor hears the whole output, so the capture target it
// is asked for does not change what it records.
void RecordingEngine::runStartIdleMonitor(bool forceRestart) {
  if (sessionRunning_) return;
  // A forced restart drops the route to off, so the check below no longer returns early and a new
  // stream is opened.
  if (forceRestart) stopSystemAudio();
  if (audioRoute_ == AudioRoute::meter) return;

  // Without a display to capture there is no permission to listen either.
  QString error;
  const auto content = platform_.screenCapture.shareableContent(error);
  if (!content || content->displays.empty()) return;
  // An existing stream counts as running too; when the start fails the route stays off.
  if (ensureSystemAudio(error) == SystemAudioStart::running) audioRoute_ = AudioRoute::meter;
}

void RecordingEngine::runStopIdleMonitor() {
  if (!sessionRunning_) stopSystemAudio();
}

RecordingEngine::SystemAudioStart RecordingEngine::ensureSystemAudio(QString& error) {
  if (systemAudio_) return SystemAudioStart::running;
  // Each new stream gets its own number: its stop report only closes the stream if no newer one
  // was made since, so a late report from an old stream cannot close its successor.
  const uint64_t streamGeneration = ++systemAudioGeneration_;
  auto stream = platform_.systemAudio.createStream(
      [this](const AudioSampleBuffer& buffer) { routeSystemAudio(buffer); },
      [this, streamGeneration](const QString& reason) {
        // The picture goes on; the silence fill keeps the sound track.
        if (audioRoute_ == AudioRoute::session) reportSystemAudioLost(reason);
        controlQueue_.async([this, streamGeneration] {
          if (systemAudioGeneration_ == streamGeneration) stopSystemAudio();
        });
      });
  if (!stream) return SystemAudioStart::failed;
  if (!stream->start(error)) {
    // A stream that never reached the sound server is told apart from one that failed after
    // reaching it.
    return stream->reachedServer() ? SystemAudioStart::failed : SystemAudioStart::serverSilent;
  }
  systemAudio_ = std::move(stream);
  return SystemAudioStart::running;
}

void RecordingEngine::stopSystemAudio() {
  // The route is cleared before the stream stops, so buffers still arriving are dropped in
  // routeSystemAudio.
  audioRoute_ = AudioRoute::off;
  if (systemAudio_) systemAudio_->stop();
  systemAudio_.reset();
}

void RecordingEngine::noteSessionSound(const AudioSampleBuffer& buffer) {
  if (!buffer.presentationTime.isValid() || buffer.frameCount <= 0 || buffer.format.sampleRate <= 0) return;
  const MediaTime end =
      buffer.presentationTime + MediaTime(buffer.frameCount, static_cast<int32_t>(buffer.format.sampleRate));
  // The buffer's end in nanoseconds: at 1 s with 480 frames at 48000 Hz it is 1.01 s,
  // 1,010,000,000.
  const int64_t endNs = end.convertedTo(1'000'000'000).value();
  int64_t seen = sessionSoundUntilNs_.load();
  // Only raises the stored end: a failed compare reloads seen, and the loop stops once another
  // thread has stored a later end.
  while (endNs > seen && !sessionSoundUntilNs_.compare_exchange_weak(seen, endNs)) {
  }
}

// The meter alone between sessions, the writer queue during one. The
// isolated application joins the system audio here, at the pace the sound
// server delivers it, whatever holds up the writer queue.
void RecordingEngine::routeSystemAudio(const AudioSampleBuffer& received) {
  // Read once, so one buffer follows one route even if it changes meanwhile.
  const AudioRoute route = audioRoute_.load();
  if (route == AudioRoute::off) return;
  std::optional<AudioSampleBuffer> isolated;
  if (components_.isolator && components_.isolator->isActive()) {
    isolated = PCMAudioMixer::withIsolated(received, components_.isolator->recordingBridge());
  }
  const AudioSampleBuffer& buffer = isolated ? *isolated : received;
  switch (route) {
    case AudioRoute::off: return;
    case AudioRoute::meter: updateSystemMeterOnly(buffer); return;
    case AudioRoute::session:
      noteSessionSound(buffer);
      // The stream reuses its buffer: the hand-off keeps a copy.
      if (soundHandOff_.put(isolated ? std::move(*isolated) : received, sessionGeneration_.load())) {
        writerQueue_.async([this] { takeWaitingSound(); });
      }
      return;
  }
}
