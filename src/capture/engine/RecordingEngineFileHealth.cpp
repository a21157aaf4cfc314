// How the session's file fares, seen from the writer queue: a writer that
// failed by itself, and the pictures the file lost.
#include "capture/engine/RecordingEngine.h"

#include "core/MainQueue.h"

#include <QtDebug>

// Where the sample path asks whether the file takes samples, a writer found
// failed is reported too.
bool RecordingEngine::fileStillWriting() {
  if (!writer_.writer) return false;
  reportIfFileFailed();
  return writer_.writer->status() == MediaFileWriter::Status::writing;
}

// A full disk or an I/O error ends the writer by itself. Told once, so the
// session ends instead of recording into nothing; what was written stays.
void RecordingEngine::reportIfFileFailed() {
  WriterState& w = writer_;
  if (w.fileFailureReported || !w.writer || !w.currentOutputPath ||
      w.writer->status() != MediaFileWriter::Status::failed) {
    return;
  }
  w.fileFailureReported = true;
  qWarning() << "recording: the file stopped taking samples:"
             << w.writer->errorDescription().value_or(QStringLiteral("no reason given"));
  MainQueue::post(this, [this, file = *w.currentOutputPath] {
    if (onFileWriteFailure) onFileWriteFailure(file);
  });
}

// Changed pictures the capture skipped before this frame; a pause loses
// nothing.
void RecordingEngine::countCaptureDrops(const VideoFrame& frame, bool paused) {
  WriterState& w = writer_;
  if (w.isWritingSessionActive && w.hasVideoInput && !paused) {
    w.droppedFrames += static_cast<int>(frame.droppedBefore);
  }
}
