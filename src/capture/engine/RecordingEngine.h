#pragma once

#include "audio/AudioIsolation.h"
#include "audio/MicrophoneSource.h"
#include "capture/engine/FrameProcessing.h"
#include "capture/engine/RecordingSessionRequest.h"
#include "capture/engine/ScreenshotRequest.h"
#include "capture/engine/VisualOptions.h"
#include "core/AppError.h"
#include "core/CaptureTypes.h"
#include "core/MainQueue.h"
#include "core/MediaTime.h"
#include "core/SerialQueue.h"
#include "live/LiveBroadcast.h"
#include "live/LiveSettings.h"
#include "platform/display/ScreenCapture.h"
#include "platform/media/AudioSampleBuffer.h"
#include "platform/media/MediaFileWriter.h"
#include "platform/sound/SystemAudioCapture.h"

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

class EngineOptions;
class NextVideoTrack;
class RepeatingTimer;
class ScreenshotTaker;
class SessionBroadcast;
class SessionWriter;
class SoundInputs;
class SystemSoundMeter;
class SystemSoundRoute;
class WindowAnnotationSource;

// Turns one session request into a running capture of the screen and the
// system's sound, written to one file and/or published live, and finishes it
// on request. Between sessions it keeps the system meter alive with an idle
// audio monitor. Operations are called on the main thread; the asynchronous
// ones run one after another on a control queue of their own and report on
// the main thread; every captured sample is handled on the writer queue.
// The system's sound is routed where it comes, on the sound client's
// thread, and reaches the writer queue a few blocks at a time (SoundHandOff).
//
// The engine controls the sessions and leaves the rest to its parts, each of
// which names the threads its fields belong to: the system's sound, from
// one record stream that the idle monitor opens and a session takes over
// (SystemSoundRoute), and its meter; the sound inputs; every sample of a
// session and its file (SessionWriter); the broadcast; screenshots.
class RecordingEngine : public QObject {
  Q_OBJECT
 public:
  // The system services the engine drives; they outlive it.
  struct Platform {
    ScreenCaptureService& screenCapture;
    SystemAudioCapture& systemAudio;
    MediaFileWriterFactory& fileWriters;
    // The clock the captured samples are stamped with.
    std::function<MediaTime()> now = &MediaTime::hostTimeNow;
    // How much of the system's sound may wait before the writer queue is
    // woken for it (see SoundHandOff): longer than a frame interval at 30
    // frames a second, so that a recording's pictures take its sound along.
    // Zero wakes the writer queue for every block.
    std::chrono::milliseconds soundHandOffWait{50};
  };
  // The engine's own collaborators, owned for its whole life.
  struct Components {
    std::unique_ptr<MicrophoneSource> microphone;
    std::unique_ptr<AudioIsolation> isolator;
    std::unique_ptr<BlackFrameDetection> blackDetector;
    std::unique_ptr<WebcamFrameSource> webcam;
    std::unique_ptr<FrameCompositing> compositor;
    std::unique_ptr<LiveBroadcast> liveCoordinator;
  };

  using MeterCallback = std::function<void(float level, const std::vector<double>& bars)>;

  RecordingEngine(Platform platform, Components components, QObject* parent = nullptr);
  ~RecordingEngine() override;

  // Sessions. The completion runs on the main thread.
  void startRecording(const RecordingSessionRequest& request,
                      std::function<void(std::optional<AppError>)> completion);
  // The finished file's path, or none (nothing written, or finishing failed).
  // A file whose writer failed is never given here: it was not finished, and
  // onFileWriteFailure has named it.
  void stopRecording(std::function<void(std::optional<QString>)> completion);
  // Changed pictures of the last stopped session that never reached its
  // file: the writer was not ready for them, or the capture skipped them
  // because the writer queue fell behind. Set before the stop's completion runs.
  int droppedFramesOfLastSession() const;
  // Timed on the capture clock when called: that stretch of both the
  // picture and the sound is left out of the file.
  void setPaused(bool paused);

  // For a process that is being ended and whose main thread will run no
  // more: from any thread but the engine's, finishes the session that runs
  // or is being started, or waits for the stop under way, at most `limit`.
  // The file that session finished, or none (it wrote none, finishing
  // failed, or the limit passed). Nothing is reported on the main thread and
  // no idle monitor starts.
  std::optional<QString> finishForExit(std::chrono::milliseconds limit);

  // Audio options and the idle monitor.
  void configureAudio(bool systemEnabled, bool micEnabled, const std::optional<QString>& micDeviceID);
  void configureVolumesAndIsolation(float recordingSystemVolume, float recordingMicVolume,
                                    std::optional<int32_t> isolateOwnerPID,
                                    const std::optional<QString>& isolateApplicationId, float lectureListenVolume);
  void shutdownAllAudio();
  void startIdleSystemAudioMonitorIfPossible(std::optional<CaptureTargetMode> mode,
                                             std::optional<uint32_t> selectedWindowID, bool forceRestart,
                                             std::function<void()> completion = {});
  void stopIdleSystemAudioMonitor(std::function<void()> completion = {});
  // What the user will record next (the request's file and broadcast are
  // not looked at): while nothing records, that recording's video track is
  // made ahead, from the time the idle monitor first runs, once the
  // expectation has held for half a second; a start takes what is made.
  void expectRecording(const RecordingSessionRequest& recording);
  // The program is ending: nothing more is made ahead, also after the stop
  // that finishes its recording, and a track being made is given up.
  void stopMakingAhead();
  // Whether the system's sound reaches the meter: the idle monitor or a
  // session captures it.
  bool hearsSystemAudio() const;

  // Screenshots: the same target and pixel size as a recording, cursor
  // included, our panels left out. Gives the picture or an error.
  using ScreenshotRequest = ::ScreenshotRequest;
  void captureScreenshot(const ScreenshotRequest& request,
                         std::function<void(std::variant<QImage, AppError>)> completion);

  // Visual options and the live hand-off.
  using VisualOptions = ::VisualOptions;
  void updateLiveVisualOptions(const VisualOptions& options);
  VisualOptions visualOptions() const;
  // Refused (code 3) while an audio-only file is recorded: it has no picture to show.
  std::optional<AppError> attachLiveBroadcastToRunningSession(const LiveStreamConfig& config);
  void detachLiveBroadcastOnly();
  bool isLiveBroadcastRunning() const;

  WebcamFrameSource* webcamManager() const { return components_.webcam.get(); }
  void setPresentationOverlay(std::weak_ptr<WindowAnnotationSource> overlay);
  // The recorded window moved or was resized: window-mode annotations are
  // drawn into its new frame from the next frame on.
  void updateActiveWindowFrame(const QRectF& windowFrame);

  // Reports, always on the main thread.
  MeterCallback onSystemAudioMeter;
  MeterCallback onMicAudioMeter;
  std::function<void(bool)> onBlackScreenWarningChanged;
  std::function<void(const QString&)> onStreamUnexpectedStop;
  // The system's sound stopped coming during a session (the sound server
  // went away); the session goes on with silence. Once per session.
  std::function<void(const QString&)> onSystemAudioLost;
  // The session's file stopped taking samples by itself (a full disk, an I/O
  // error, a packet the file refused), for `cause`, in the interface
  // language. A writer fails only on samples it took, and every file is
  // written in fragments: the file stays where it is and plays up to its
  // last whole fragment, or all of it after a refused packet. Once per
  // session, before the stop's completion when both come.
  std::function<void(const QString& file, const QString& cause)> onFileWriteFailure;
  std::function<void(const LiveSignalQuality&, int kbps)> onLiveStatusUpdate;
  // The broadcast goes on without a part of it; on the main thread.
  std::function<void(const QString& message)> onLiveNotice;

 private:
  // Control queue steps.
  std::optional<AppError> runStart(const RecordingSessionRequest& request);
  std::optional<QString> runStop();
  std::optional<QString> finishSession();
  void runStartIdleMonitor(bool forceRestart);
  void prepareNextRecording();
  void abandonStart(std::unique_ptr<VideoCaptureStream> video);
  void endSession();
  // On the silence ticker's thread: asks the writer queue to fill silence
  // unless sound came too lately for any to be due; gives the time to the
  // next look.
  std::chrono::milliseconds checkSilence(uint64_t generation);

  // On the sound client's thread: the session's sound, to the writer queue.
  void handOffSessionSound(AudioSampleBuffer buffer);
  void reportStreamStop(uint64_t generation, const QString& reason);
  void reportSystemAudioLost(const QString& reason);
  // Calls one of the reports above on the main thread, where it is set and
  // read.
  template <typename... Args>
  void postReport(std::function<void(Args...)> RecordingEngine::*report, std::decay_t<Args>... args);

  Platform platform_;
  Components components_;

  // The parts. Each header says which thread owns each field.
  std::unique_ptr<EngineOptions> options_;  // any thread, under its own lock
  std::unique_ptr<SessionBroadcast> broadcast_;  // main thread, control and writer queues
  std::unique_ptr<SystemSoundMeter> systemMeter_;  // any thread
  std::unique_ptr<SoundInputs> soundInputs_;  // main thread
  std::unique_ptr<SessionWriter> writer_;  // writer queue; sound is left for it from the sound client's thread
  std::unique_ptr<SystemSoundRoute> systemSound_;  // control queue and the sound client's thread
  std::unique_ptr<ScreenshotTaker> screenshots_;  // control queue
  std::unique_ptr<NextVideoTrack> nextVideoTrack_;  // control queue

  // Control queue only.
  std::unique_ptr<VideoCaptureStream> sessionVideo_;
  bool sessionRunning_ = false;
  std::unique_ptr<RepeatingTimer> silenceTicker_;
  // What the latest stop since the latest start finished, for an exit that
  // comes before the main thread has heard of it.
  std::optional<QString> lastStoppedFile_;

  // Any thread.
  std::atomic<uint64_t> sessionGeneration_{0};
  std::atomic<uint64_t> latestExpectation_{0};
  std::atomic<bool> unexpectedStopReported_{false};
  std::atomic<bool> systemAudioLossReported_{false};

  // Declared last: destroyed first, so no queued task outlives the state.
  SerialQueue writerQueue_{"com.brivora.writer"};
  SerialQueue controlQueue_{"com.brivora.engine"};
};

template <typename... Args>
void RecordingEngine::postReport(std::function<void(Args...)> RecordingEngine::*report, std::decay_t<Args>... args) {
  MainQueue::post(this, [this, report, args...] {
    if (this->*report) (this->*report)(args...);
  });
}
