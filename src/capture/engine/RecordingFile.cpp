#include "capture/engine/RecordingFile.h"

#include "capture/engine/FileWriteFailure.h"
#include "platform/media/AudioSampleBuffer.h"

#include <QtDebug>

#include <future>

namespace {

// A file that stopped with less room left on its disk than about a second
// of a recording takes ran out of room.
constexpr int64_t roomForASecond = 1 << 20;

}  // namespace

RecordingFile::RecordingFile(FailureReport reportFailure) : reportFailure_(std::move(reportFailure)) {}

void RecordingFile::open(RecordingFileSetup::OpenedWriter opened, const std::optional<QString>& path) {
  State fresh;
  fresh.writer = std::move(opened.writer);
  fresh.hasVideoInput = opened.hasVideoInput;
  fresh.hasAudioInput = opened.hasAudioInput;
  fresh.path = fresh.writer ? path : std::nullopt;
  fresh.isWritingSessionActive = fresh.writer != nullptr;
  state_ = std::move(fresh);
}

void RecordingFile::countSkippedPictures(uint32_t count) {
  if (state_.isWritingSessionActive && state_.hasVideoInput) state_.droppedFrames += static_cast<int>(count);
}

void RecordingFile::appendPicture(const PixelBufferRef& picture, const PixelBufferRef& source, MediaTime fileTime,
                                  bool unchanged) {
  State& s = state_;
  if (!takesVideo()) return;
  if (!s.hasStartedWriterSession) startAt(fileTime);
  if (s.lastVideoAdjustedPTS.isValid() && fileTime <= s.lastVideoAdjustedPTS) return;
  // A changed picture the writer was not ready for, or refused, is lost.
  if (!s.writer->isVideoReadyForMoreData() || !s.writer->appendVideo(picture, fileTime)) {
    if (!unchanged) ++s.droppedFrames;
    return;
  }
  s.lastVideoAdjustedPTS = fileTime;
  s.lastVideoFrame = picture;
  s.lastSourcePixels = source;
}

// Nothing changed on screen: the writer decides when the picture must be
// written again.
void RecordingFile::holdStillPicture(MediaTime fileTime) {
  State& s = state_;
  if (!takesVideo() || !s.lastVideoFrame || fileTime <= s.lastVideoAdjustedPTS) return;
  if (s.writer->appendUnchangedVideo(fileTime)) s.lastVideoAdjustedPTS = fileTime;
}

RecordingFile::SoundPlace RecordingFile::placeSound(std::optional<MediaTime> fileTime) {
  State& s = state_;
  const bool writerWriting = stillWriting();
  if (!s.hasVideoInput && s.isWritingSessionActive && fileTime && !s.hasStartedWriterSession && writerWriting) {
    startAt(*fileTime);
  }
  const bool goesIn = s.isWritingSessionActive && fileTime && s.hasStartedWriterSession &&
                      s.sessionStartPTS.isValid() && *fileTime >= s.sessionStartPTS &&
                      (!s.lastAudioAdjustedPTS.isValid() || *fileTime > s.lastAudioAdjustedPTS);
  return {goesIn ? fileTime : std::nullopt, writerWriting};
}

void RecordingFile::appendSound(const AudioSampleBuffer& mixed, const SoundPlace& place) {
  State& s = state_;
  if (place.fileTime && s.hasAudioInput && place.writerWriting && s.writer->isAudioReadyForMoreData() &&
      s.writer->appendAudio(mixed)) {
    s.lastAudioAdjustedPTS = *place.fileTime;
  }
}

std::optional<QString> RecordingFile::finish(MediaTime recordedUntil) {
  State& s = state_;
  const auto location = s.path;
  if (!s.writer) {
    s = {};
    return std::nullopt;
  }
  // A writer that failed since the last sample, or while finishing, is
  // reported here; its file is finished as far as it can be, and not given
  // as finished.
  if (s.hasStartedWriterSession) {
    if (stillWriting()) {
      holdLastPictureUntil(recordedUntil);
      if (s.hasVideoInput) s.writer->markVideoFinished();
      if (s.hasAudioInput) s.writer->markAudioFinished();
    }
    // The completion runs on the writer's own thread and may still be
    // inside set_value when the wait returns: it must not touch this frame.
    auto finished = std::make_shared<std::promise<void>>();
    s.writer->finishWriting([finished] { finished->set_value(); });
    finished->get_future().wait();
    const bool completed = s.writer->status() == MediaFileWriter::Status::completed;
    reportIfFailed();
    s = {};
    return completed ? location : std::nullopt;
  }
  cancel();
  return std::nullopt;
}

void RecordingFile::cancel() {
  if (state_.writer) state_.writer->cancelWriting();
  state_ = {};
}

bool RecordingFile::takesVideo() {
  const State& s = state_;
  return s.isWritingSessionActive && s.writer && s.hasVideoInput && stillWriting();
}

void RecordingFile::startAt(MediaTime fileTime) {
  state_.writer->startSession(fileTime);
  state_.sessionStartPTS = fileTime;
  state_.hasStartedWriterSession = true;
}

// Unchanged frames are never written, so a screen that stood still at the
// end would leave its last picture with no duration: the video would stop
// short of the sound, or, without any sound, last no time at all. Writing it
// once more where the recording reached (the capture's last tick or its last
// sound, whichever came later) closes the track there.
void RecordingFile::holdLastPictureUntil(MediaTime end) {
  State& s = state_;
  if (!s.hasVideoInput || !s.lastVideoFrame || !end.isValid() || end <= s.lastVideoAdjustedPTS) return;
  if (s.writer->appendLastPictureUntil(end)) s.lastVideoAdjustedPTS = end;
}

// Where the file is asked whether it takes samples, a writer found failed is
// reported too.
bool RecordingFile::stillWriting() {
  if (!state_.writer) return false;
  reportIfFailed();
  return state_.writer->status() == MediaFileWriter::Status::writing;
}

// A full disk or an I/O error ends the writer by itself. Told once, so the
// session ends instead of recording into nothing; what was written stays.
void RecordingFile::reportIfFailed() {
  State& s = state_;
  if (s.failureReported || !s.writer || !s.path || s.writer->status() != MediaFileWriter::Status::failed) return;
  s.failureReported = true;
  const QString reason = s.writer->errorDescription().value_or(QStringLiteral("no reason given"));
  qWarning() << "recording: the file stopped taking samples:" << reason;
  reportFailure_(*s.path, FileWriteFailure::cause(FileWriteFailure::factsAbout(*s.path, roomForASecond), reason));
}
