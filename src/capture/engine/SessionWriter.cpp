#include "capture/engine/SessionWriter.h"

#include "audio/MicrophoneSource.h"
#include "audio/PCMAudioMixer.h"
#include "capture/compositor/WatermarkBadge.h"
#include "capture/engine/EngineOptions.h"
#include "capture/engine/FrameProcessing.h"
#include "capture/engine/SessionBroadcast.h"
#include "capture/engine/SystemSoundMeter.h"
#include "capture/engine/WindowAnnotationSource.h"

namespace {

// The sound track's rate; silence that stands in for a quiet sound server
// is counted in it.
constexpr int recordedSampleRate = 48'000;

}  // namespace

SessionWriter::SessionWriter(Collaborators collaborators, Reports reports, std::chrono::milliseconds soundHandOffWait)
    : now_(std::move(collaborators.now)),
      options_(collaborators.options),
      systemMeter_(collaborators.systemMeter),
      broadcast_(collaborators.broadcast),
      microphone_(collaborators.microphone),
      blackDetector_(collaborators.blackDetector),
      webcam_(collaborators.webcam),
      compositor_(collaborators.compositor),
      reports_(std::move(reports)),
      soundHandOff_(soundHandOffWait),
      file_(reports_.fileFailed) {}

void SessionWriter::setPresentationOverlay(std::weak_ptr<WindowAnnotationSource> overlay) {
  presentationOverlay_ = std::move(overlay);
}

bool SessionWriter::leaveSound(AudioSampleBuffer buffer, uint64_t generation) {
  return soundHandOff_.put(std::move(buffer), generation);
}

void SessionWriter::begin(Start start) {
  Session fresh;
  fresh.generation = start.generation;
  fresh.isCaptureSessionActive = true;
  fresh.captureMode = start.captureMode;
  fresh.isAudioOnlyRecording = start.isAudioOnly;
  fresh.silence.emplace(now_(), recordedSampleRate);
  dropWaitingSound();
  session_ = std::move(fresh);
  file_.open(std::move(start.file), start.path);
  if (blackDetector_) blackDetector_->reset();
}

void SessionWriter::setPaused(bool paused, MediaTime requested) {
  takeWaitingSound();
  if (!file_.isWriting()) return;
  if (paused) {
    session_.pauses.pause(requested);
  } else {
    session_.pauses.resume(requested);
  }
}

std::optional<QString> SessionWriter::finish(MediaTime recordingEnd) {
  fillSilence(session_.generation, recordingEnd);
  lastSessionDroppedFrames_ = file_.droppedFrames();
  const std::optional<QString> location = file_.finish(session_.recordedUntilPTS);
  session_ = {};
  return location;
}

void SessionWriter::cancel() {
  dropWaitingSound();
  file_.cancel();
  session_ = {};
}

void SessionWriter::takeWaitingSound() {
  soundHandOff_.take(takenSound_);
  for (const SoundHandOff::Block& block : takenSound_) takeSound(block.buffer, block.generation, SoundOrigin::server);
}

void SessionWriter::dropWaitingSound() { soundHandOff_.take(takenSound_); }

void SessionWriter::takeFrame(const VideoFrame& frame, uint64_t generation) {
  takeWaitingSound();
  Session& s = session_;
  if (!s.isCaptureSessionActive || generation != s.generation) return;
  const MediaTime pts = frame.presentationTime;
  if (!pts.isValid()) return;
  const std::optional<MediaTime> fileTime = s.pauses.placePicture(pts);
  // A pause loses nothing.
  if (fileTime) file_.countSkippedPictures(frame.droppedBefore.total());
  if (!passLiveGate(pts, !fileTime, nullptr)) return;
  if (fileTime) noteRecordedTime(*fileTime);
  writePicture(frame, fileTime, pts - s.accumulatedLiveGapOffset);
}

// A buffer that a pause begins or ends in goes on in pieces, so that the
// file's sound loses exactly the paused stretch, as its picture does.
void SessionWriter::takeSound(const AudioSampleBuffer& buffer, uint64_t generation, SoundOrigin origin) {
  Session& s = session_;
  if (!s.isCaptureSessionActive || generation != s.generation) return;
  const MediaTime pts = buffer.presentationTime;
  if (!pts.isValid() || buffer.frameCount <= 0) return;
  if (origin == SoundOrigin::server && s.silence) s.silence->noteSound(pts, buffer.frameCount);
  const auto pieces = s.pauses.placeSound(pts, buffer.frameCount, static_cast<int>(buffer.format.sampleRate));
  for (const PausedStretches::Piece& piece : pieces) {
    std::optional<AudioSampleBuffer> part;
    if (pieces.size() > 1) part = buffer.frames(piece.firstFrame, piece.frameCount);
    const AudioSampleBuffer& sound = part ? *part : buffer;
    if (!passLiveGate(sound.presentationTime, !piece.fileTime, &sound)) continue;
    if (piece.fileTime) noteRecordedTime(*piece.fileTime);
    writeSound(sound, piece.fileTime, sound.presentationTime - s.accumulatedLiveGapOffset);
  }
}

// While the sound server sends nothing, silence keeps the sound track
// running and the microphone mixed in, so that the file has no hole and a
// killed recording keeps its sound up to its last fragment. At the end it
// runs up to the recording's last moment, so that the track is as long as
// the picture.
void SessionWriter::fillSilence(uint64_t generation, std::optional<MediaTime> recordingEnd) {
  takeWaitingSound();
  Session& s = session_;
  if (!s.isCaptureSessionActive || generation != s.generation || !s.silence) return;
  const auto next = [&] { return recordingEnd ? s.silence->dueAtEnd(*recordingEnd) : s.silence->due(now_()); };
  while (const std::optional<SilenceFill::Stretch> stretch = next()) {
    AudioSampleBuffer silence;
    silence.format = AudioStreamFormat{recordedSampleRate, 2, true, false};
    silence.frameCount = stretch->frames;
    silence.planes.emplace_back(static_cast<size_t>(stretch->frames) * 2 * sizeof(float), uint8_t{0});
    silence.presentationTime = stretch->start;
    takeSound(silence, generation, SoundOrigin::silenceFill);
  }
}

// The broadcast loses only what it did not see: the parts of pauses while
// no broadcast ran, so its timeline stays continuous. False when a paused
// sample goes nowhere.
bool SessionWriter::passLiveGate(MediaTime pts, bool paused, const AudioSampleBuffer* audio) {
  Session& s = session_;
  if (paused && !broadcast_.isRunning()) {
    if (!s.liveGapBeganPTS.isValid()) s.liveGapBeganPTS = pts;
    if (audio) systemMeter_.measure(*audio);
    return false;
  }
  if (s.liveGapBeganPTS.isValid()) {
    if (pts - s.liveGapBeganPTS > MediaTime::zero()) {
      s.accumulatedLiveGapOffset = s.accumulatedLiveGapOffset + (pts - s.liveGapBeganPTS);
    }
    s.liveGapBeganPTS = MediaTime::invalid();
  }
  return true;
}

void SessionWriter::noteRecordedTime(MediaTime fileTime) {
  Session& s = session_;
  if (!s.recordedUntilPTS.isValid() || fileTime > s.recordedUntilPTS) s.recordedUntilPTS = fileTime;
}

void SessionWriter::writePicture(const VideoFrame& frame, std::optional<MediaTime> fileTime, MediaTime liveTime) {
  const bool live = broadcast_.isRunning();
  if (session_.isAudioOnlyRecording && !live) return;
  const bool unchanged = frame.status == VideoFrame::Status::idle;
  if ((frame.status != VideoFrame::Status::complete && !unchanged) || !frame.pixels) return;
  if (!unchanged) noteBlackScreen(*frame.pixels);

  const EngineOptions::Values options = options_.snapshot();
  const VisualOptions& visual = options.visual;
  CompositionOptions composition{visual.privacyShieldOn, visual.shieldTitle,       visual.shieldSubtitle,
                                 std::nullopt,           visual.webcamCorner,      visual.webcamSizeFraction,
                                 visual.watermarkConfig, std::nullopt};
  if (visual.webcamEnabled && webcam_) composition.webcamImage = webcam_->latestCameraImage();
  if (session_.captureMode == CaptureTargetMode::window) {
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
  if (unchanged && file_.holdsPictureOf(frame.pixels) && !visual.privacyShieldOn && !composition.webcamImage &&
      !composition.windowAnnotationImage) {
    // A broadcast needs its pictures to keep coming: players and servers
    // that join wait for the next key frame.
    if (live && file_.lastPicture()) broadcast_.sendPicture(file_.lastPicture(), liveTime);
    if (fileTime) file_.holdStillPicture(*fileTime);
    return;
  }
  const bool needsComposing = visual.privacyShieldOn || composition.windowAnnotationImage ||
                              composition.webcamImage || WatermarkBadge::isPresent(visual.watermarkConfig);

  PixelBufferRef output = frame.pixels;
  if (needsComposing) {
    PixelBufferRef composed = compositor_ ? compositor_->processFrameIfNeeded(frame.pixels, composition) : nullptr;
    if (composed) {
      output = std::move(composed);
    } else if (visual.privacyShieldOn) {
      return;  // never the real screen while the shield is up
    }
  }

  if (live) broadcast_.sendPicture(output, liveTime);
  // The card hides the screen: a still screen after the shield is not the
  // picture the file holds.
  if (fileTime) file_.appendPicture(output, visual.privacyShieldOn ? nullptr : frame.pixels, *fileTime, unchanged);
}

void SessionWriter::noteBlackScreen(const PixelBuffer& pixels) {
  if (!blackDetector_) return;
  const bool black = blackDetector_->inspect(pixels);
  if (black == session_.blackWarningSent) return;
  session_.blackWarningSent = black;
  reports_.blackScreenChanged(black);
}

void SessionWriter::writeSound(const AudioSampleBuffer& buffer, std::optional<MediaTime> fileTime,
                               MediaTime liveTime) {
  const EngineOptions::Values options = options_.snapshot();
  const bool audioAllowed = !(options.visual.privacyShieldOn && options.visual.muteAudioDuringShield);
  const RecordingFile::SoundPlace place = file_.placeSound(fileTime);
  const bool live = broadcast_.isRunning();

  PCMAudioMixer::Inputs inputs;
  inputs.systemAudioEnabled = audioAllowed && options.systemAudioEnabled;
  inputs.systemVolume = options.systemVolume;
  inputs.micEnabled = audioAllowed && options.micEnabled;
  inputs.micVolume = options.micVolume;
  inputs.micRingBuffer = microphone_ ? &microphone_->ringBuffer() : nullptr;
  inputs.makeOutputBuffer = live || place.fileTime.has_value();
  // Only the file's copy carries the time given here.
  const auto mixed = PCMAudioMixer::processAndMix(buffer, fileTime.value_or(liveTime), inputs);
  systemMeter_.show(mixed.systemLevel, mixed.systemBars);
  if (!mixed.outputBuffer) return;

  if (live && !mixed.outputBuffer->planes.empty() && !mixed.outputBuffer->planes.front().empty()) {
    broadcast_.sendSound(mixed.outputBuffer->planes.front(), liveTime);
  }
  file_.appendSound(*mixed.outputBuffer, place);
}
