// What happens to every captured frame and system-audio buffer on the writer
// queue: the pauses, the black-screen check, composing, the
// broadcast, the mix and the file.
#include "capture/engine/RecordingEngine.h"

#include "audio/MicrophoneSource.h"
#include "audio/PCMAudioMixer.h"
#include "capture/compositor/WatermarkBadge.h"
#include "capture/engine/EngineOptions.h"
#include "capture/engine/SessionBroadcast.h"
#include "capture/engine/SystemSoundMeter.h"
#include "capture/engine/WindowAnnotationSource.h"
#include "core/MainQueue.h"
#include "live/LiveBroadcast.h"

void RecordingEngine::takeWaitingSound() {
  soundHandOff_.take(takenSound_);
  for (const SoundHandOff::Block& block : takenSound_) {
    handleRecordingAudio(block.buffer, block.generation, SoundOrigin::server);
  }
}

void RecordingEngine::dropWaitingSound() { soundHandOff_.take(takenSound_); }

void RecordingEngine::handleRecordingFrame(const VideoFrame& frame, uint64_t generation) {
  takeWaitingSound();
  WriterState& w = writer_;
  if (!w.isCaptureSessionActive || generation != w.generation) return;
  const MediaTime pts = frame.presentationTime;
  if (!pts.isValid()) return;
  const std::optional<MediaTime> fileTime = w.pauses.placePicture(pts);
  countCaptureDrops(frame, !fileTime);
  if (!passLiveGate(pts, !fileTime, nullptr)) return;
  if (fileTime) noteRecordedTime(*fileTime);
  handleVideoBuffer(frame, fileTime, pts - w.accumulatedLiveGapOffset);
}

// A buffer that a pause begins or ends in goes on in pieces, so that the
// file's sound loses exactly the paused stretch, as its picture does.
void RecordingEngine::handleRecordingAudio(const AudioSampleBuffer& buffer, uint64_t generation,
                                           SoundOrigin origin) {
  WriterState& w = writer_;
  if (!w.isCaptureSessionActive || generation != w.generation) return;
  const MediaTime pts = buffer.presentationTime;
  if (!pts.isValid() || buffer.frameCount <= 0) return;
  if (origin == SoundOrigin::server && w.silence) w.silence->noteSound(pts, buffer.frameCount);
  const auto pieces =
      w.pauses.placeSound(pts, buffer.frameCount, static_cast<int>(buffer.format.sampleRate));
  for (const PausedStretches::Piece& piece : pieces) {
    std::optional<AudioSampleBuffer> part;
    if (pieces.size() > 1) part = buffer.frames(piece.firstFrame, piece.frameCount);
    const AudioSampleBuffer& sound = part ? *part : buffer;
    if (!passLiveGate(sound.presentationTime, !piece.fileTime, &sound)) continue;
    if (piece.fileTime) noteRecordedTime(*piece.fileTime);
    handleAudioBuffer(sound, piece.fileTime, sound.presentationTime - w.accumulatedLiveGapOffset);
  }
}

// While the sound server sends nothing, silence keeps the sound track
// running and the microphone mixed in, so that the file has no hole and a
// killed recording keeps its sound up to its last fragment. At the end it
// runs up to the recording's last moment, so that the track is as long as
// the picture.
void RecordingEngine::fillSilence(uint64_t generation, std::optional<MediaTime> recordingEnd) {
  takeWaitingSound();
  WriterState& w = writer_;
  if (!w.isCaptureSessionActive || generation != w.generation || !w.silence) return;
  const auto next = [&] { return recordingEnd ? w.silence->dueAtEnd(*recordingEnd) : w.silence->due(platform_.now()); };
  while (const std::optional<SilenceFill::Stretch> stretch = next()) {
    AudioSampleBuffer silence;
    silence.format = AudioStreamFormat{recordedSampleRate, 2, true, false};
    silence.frameCount = stretch->frames;
    silence.planes.emplace_back(static_cast<size_t>(stretch->frames) * 2 * sizeof(float), uint8_t{0});
    silence.presentationTime = stretch->start;
    handleRecordingAudio(silence, generation, SoundOrigin::silenceFill);
  }
}

// The broadcast loses only what it did not see: the parts of pauses while
// no broadcast ran, so its timeline stays continuous. False when a paused
// sample goes nowhere.
bool RecordingEngine::passLiveGate(MediaTime pts, bool paused, const AudioSampleBuffer* audio) {
  WriterState& w = writer_;
  if (paused && !broadcast_->isRunning()) {
    if (!w.liveGapBeganPTS.isValid()) w.liveGapBeganPTS = pts;
    if (audio) systemMeter_->measure(*audio);
    return false;
  }
  if (w.liveGapBeganPTS.isValid()) {
    if (pts - w.liveGapBeganPTS > MediaTime::zero()) {
      w.accumulatedLiveGapOffset = w.accumulatedLiveGapOffset + (pts - w.liveGapBeganPTS);
    }
    w.liveGapBeganPTS = MediaTime::invalid();
  }
  return true;
}

void RecordingEngine::noteRecordedTime(MediaTime fileTime) {
  WriterState& w = writer_;
  if (!w.recordedUntilPTS.isValid() || fileTime > w.recordedUntilPTS) w.recordedUntilPTS = fileTime;
}

void RecordingEngine::handleVideoBuffer(const VideoFrame& frame, std::optional<MediaTime> fileTime,
                                        MediaTime liveTime) {
  WriterState& w = writer_;
  const bool live = broadcast_->isRunning();
  if (w.isAudioOnlyRecording && !live) return;
  const bool unchanged = frame.status == VideoFrame::Status::idle;
  if ((frame.status != VideoFrame::Status::complete && !unchanged) || !frame.pixels) return;

  if (components_.blackDetector && !unchanged) {
    const bool black = components_.blackDetector->inspect(*frame.pixels);
    if (black != w.currentBlackWarningSent) {
      w.currentBlackWarningSent = black;
      MainQueue::post(this, [this, black] {
        if (onBlackScreenWarningChanged) onBlackScreenWarningChanged(black);
      });
    }
  }

  const EngineOptions::Values options = options_->snapshot();
  const VisualOptions& visual = options.visual;
  CompositionOptions composition{visual.privacyShieldOn, visual.shieldTitle,       visual.shieldSubtitle,
                                 std::nullopt,           visual.webcamCorner,      visual.webcamSizeFraction,
                                 visual.watermarkConfig, std::nullopt};
  if (visual.webcamEnabled && components_.webcam) composition.webcamImage = components_.webcam->latestCameraImage();
  if (w.captureMode == CaptureTargetMode::window) {
    if (auto overlay = presentationOverlay_.lock()) {
      composition.windowAnnotationImage = overlay->renderWindowModeAnnotationIfNeeded(
          options.activeWindowFrame, frame.pixels->width(), frame.pixels->height());
    }
  }
  // An unchanged tick holds the still picture only when its picture is the
  // one the file has: a change that came during a pause, or that the file
  // was not ready for, is still to be written. Nor is a still screen under
  // the webcam or window-mode drawings a still picture.
  // Under the shield every tick is composed, so a still screen that the
  // shield goes up over is never held as it was.
  if (unchanged && frame.pixels == w.lastSourcePixels && !visual.privacyShieldOn && !composition.webcamImage &&
      !composition.windowAnnotationImage) {
    // A broadcast needs its pictures to keep coming: players and servers
    // that join wait for the next key frame.
    if (live && w.lastVideoFrame) components_.liveCoordinator->submitVideoPixelBuffer(w.lastVideoFrame, liveTime);
    if (fileTime) holdStillPicture(*fileTime);
    return;
  }
  const bool needsComposing = visual.privacyShieldOn || composition.windowAnnotationImage ||
                              composition.webcamImage || WatermarkBadge::isPresent(visual.watermarkConfig);

  PixelBufferRef output = frame.pixels;
  if (needsComposing) {
    PixelBufferRef composed =
        components_.compositor ? components_.compositor->processFrameIfNeeded(frame.pixels, composition) : nullptr;
    if (composed) {
      output = std::move(composed);
    } else if (visual.privacyShieldOn) {
      return;  // never the real screen while the shield is up
    }
  }

  if (live) components_.liveCoordinator->submitVideoPixelBuffer(output, liveTime);

  if (!fileTime || !fileTakesVideo()) return;
  if (!w.hasStartedWriterSession) {
    w.writer->startSession(*fileTime);
    w.sessionStartPTS = *fileTime;
    w.hasStartedWriterSession = true;
  }
  if (w.lastVideoAdjustedPTS.isValid() && *fileTime <= w.lastVideoAdjustedPTS) return;
  if (!w.writer->isVideoReadyForMoreData()) {
    // An unchanged tick only tries again a picture already counted.
    if (!unchanged) ++w.droppedFrames;
    return;
  }
  if (w.writer->appendVideo(output, *fileTime)) {
    w.lastVideoAdjustedPTS = *fileTime;
    w.lastVideoFrame = output;
    // The card hides the screen: a still screen after the shield is not the
    // picture the file holds.
    w.lastSourcePixels = visual.privacyShieldOn ? nullptr : frame.pixels;
  }
}

bool RecordingEngine::fileTakesVideo() {
  const WriterState& w = writer_;
  return w.isWritingSessionActive && w.writer && w.hasVideoInput && fileStillWriting();
}

// Nothing changed on screen: the writer decides when the picture must be
// written again.
void RecordingEngine::holdStillPicture(MediaTime fileTime) {
  WriterState& w = writer_;
  if (!fileTakesVideo() || !w.lastVideoFrame || fileTime <= w.lastVideoAdjustedPTS) return;
  if (w.writer->appendUnchangedVideo(fileTime)) w.lastVideoAdjustedPTS = fileTime;
}

void RecordingEngine::handleAudioBuffer(const AudioSampleBuffer& buffer, std::optional<MediaTime> fileTime,
                                        MediaTime liveTime) {
  WriterState& w = writer_;
  const EngineOptions::Values options = options_->snapshot();
  const bool audioAllowed = !(options.visual.privacyShieldOn && options.visual.muteAudioDuringShield);

  const bool writerWriting = fileStillWriting();
  // A file without a picture begins with its first audio buffer.
  if (!w.hasVideoInput && w.isWritingSessionActive && fileTime && !w.hasStartedWriterSession && writerWriting) {
    w.writer->startSession(*fileTime);
    w.sessionStartPTS = *fileTime;
    w.hasStartedWriterSession = true;
  }
  const bool mayGoToFile = w.isWritingSessionActive && fileTime && w.hasStartedWriterSession &&
                           w.sessionStartPTS.isValid() && *fileTime >= w.sessionStartPTS &&
                           (!w.lastAudioAdjustedPTS.isValid() || *fileTime > w.lastAudioAdjustedPTS);
  const bool live = broadcast_->isRunning();

  PCMAudioMixer::Inputs inputs;
  inputs.systemAudioEnabled = audioAllowed && options.systemAudioEnabled;
  inputs.systemVolume = options.systemVolume;
  inputs.micEnabled = audioAllowed && options.micEnabled;
  inputs.micVolume = options.micVolume;
  inputs.micRingBuffer = components_.microphone ? &components_.microphone->ringBuffer() : nullptr;
  inputs.makeOutputBuffer = live || mayGoToFile;
  // Only the file's copy carries the time given here.
  const auto mixed = PCMAudioMixer::processAndMix(buffer, fileTime.value_or(liveTime), inputs);
  systemMeter_->show(mixed.systemLevel, mixed.systemBars);
  if (!mixed.outputBuffer) return;

  if (live && !mixed.outputBuffer->planes.empty() && !mixed.outputBuffer->planes.front().empty()) {
    components_.liveCoordinator->submitInterleavedPCM16(mixed.outputBuffer->planes.front(), liveTime);
  }
  if (mayGoToFile && w.hasAudioInput && writerWriting && w.writer->isAudioReadyForMoreData() &&
      w.writer->appendAudio(*mixed.outputBuffer)) {
    w.lastAudioAdjustedPTS = *fileTime;
  }
}
