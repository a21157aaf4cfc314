#pragma once

#include "capture/engine/PausedStretches.h"
#include "capture/engine/RecordingFile.h"
#include "capture/engine/RecordingFileSetup.h"
#include "capture/engine/SilenceFill.h"
#include "capture/engine/SoundHandOff.h"
#include "core/CaptureTypes.h"
#include "core/MediaTime.h"
#include "platform/display/ScreenCapture.h"
#include "platform/media/AudioSampleBuffer.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BlackFrameDetection;
class EngineOptions;
class FrameCompositing;
class MicrophoneSource;
class SessionBroadcast;
class SystemSoundMeter;
class WebcamFrameSource;
class WindowAnnotationSource;

// What happens to every captured frame and system-audio buffer of a
// session, on the writer queue: the pauses, the black-screen check,
// composing, the broadcast, the mix and the file; and the silence that
// stands in while the sound server sends nothing.
class SessionWriter {
 public:
  // What it works with; all of it outlives the writer.
  struct Collaborators {
    // The clock the captured samples are stamped with.
    std::function<MediaTime()> now;
    EngineOptions& options;
    SystemSoundMeter& systemMeter;
    SessionBroadcast& broadcast;
    MicrophoneSource* microphone;
    BlackFrameDetection* blackDetector;
    WebcamFrameSource* webcam;
    FrameCompositing* compositor;
  };
  // Told on the writer queue.
  struct Reports {
    std::function<void(bool black)> blackScreenChanged;
    RecordingFile::FailureReport fileFailed;
  };

  SessionWriter(Collaborators collaborators, Reports reports, std::chrono::milliseconds soundHandOffWait);

  // Main thread; read on the writer queue.
  void setPresentationOverlay(std::weak_ptr<WindowAnnotationSource> overlay);

  // From the sound client's thread: leaves the session's system sound for
  // the writer queue. True when the caller must now post takeWaitingSound
  // there (see SoundHandOff).
  bool leaveSound(AudioSampleBuffer buffer, uint64_t generation);
  // From any thread: changed pictures of the last finished session that
  // never reached its file. Set before finish returns.
  int droppedFramesOfLastSession() const { return lastSessionDroppedFrames_.load(); }

  // The rest on the writer queue.
  struct Start {
    // The session these samples belong to: samples captured before a stop
    // still reach the file, those of an earlier session never do.
    uint64_t generation = 0;
    CaptureTargetMode captureMode = CaptureTargetMode::area;
    bool isAudioOnly = false;
    RecordingFileSetup::OpenedWriter file;  // no writer: the session writes no file
    std::optional<QString> path;
  };
  void begin(Start start);
  // Timed on the capture clock when it was asked for.
  void setPaused(bool paused, MediaTime requested);
  void takeFrame(const VideoFrame& frame, uint64_t generation);
  // The system's sound that waits in the hand-off, handled before anything
  // that came after it.
  void takeWaitingSound();
  // Silence where the sound server sent nothing; with `recordingEnd`, up to
  // that moment.
  void fillSilence(uint64_t generation, std::optional<MediaTime> recordingEnd = std::nullopt);
  // The finished file's path, or none (no file, or finishing failed).
  std::optional<QString> finish(MediaTime recordingEnd);
  // Drops the session and its file unfinished.
  void cancel();

 private:
  // The session as the writer queue sees it.
  struct Session {
    uint64_t generation = 0;
    bool isCaptureSessionActive = false;
    CaptureTargetMode captureMode = CaptureTargetMode::area;
    bool isAudioOnlyRecording = false;
    PausedStretches pauses;
    // The broadcast's timeline loses only the parts of pauses it did not see.
    MediaTime liveGapBeganPTS;
    MediaTime accumulatedLiveGapOffset = MediaTime::zero();
    // How far the recording reached on the file's timeline: every frame the
    // capture ticked (unchanged ones too) and every sound, none inside a
    // pause. The last picture lasts to here.
    MediaTime recordedUntilPTS;
    // Stands in for the sound server while it sends nothing.
    std::optional<SilenceFill> silence;
    bool blackWarningSent = false;
  };

  // Where a sound buffer came from: the sound server, or the silence that
  // stands in while the server sends nothing.
  enum class SoundOrigin { server, silenceFill };
  void takeSound(const AudioSampleBuffer& buffer, uint64_t generation, SoundOrigin origin);
  // Left out, as sound of no session.
  void dropWaitingSound();
  bool passLiveGate(MediaTime pts, bool paused, const AudioSampleBuffer* audio);
  void noteRecordedTime(MediaTime fileTime);
  // `fileTime`: none for a sample inside a pause, which only a broadcast takes.
  void writePicture(const VideoFrame& frame, std::optional<MediaTime> fileTime, MediaTime liveTime);
  void noteBlackScreen(const PixelBuffer& pixels);
  void writeSound(const AudioSampleBuffer& buffer, std::optional<MediaTime> fileTime, MediaTime liveTime);

  const std::function<MediaTime()> now_;
  EngineOptions& options_;
  SystemSoundMeter& systemMeter_;
  SessionBroadcast& broadcast_;
  MicrophoneSource* const microphone_;
  BlackFrameDetection* const blackDetector_;
  WebcamFrameSource* const webcam_;
  FrameCompositing* const compositor_;
  const Reports reports_;
  std::weak_ptr<WindowAnnotationSource> presentationOverlay_;  // set on the main thread, read on the writer queue
  SoundHandOff soundHandOff_;  // any thread
  std::atomic<int> lastSessionDroppedFrames_{0};  // written on the writer queue, read anywhere

  // Writer queue only.
  Session session_;
  RecordingFile file_;
  std::vector<SoundHandOff::Block> takenSound_;
};
