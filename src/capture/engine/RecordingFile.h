#pragma once

#include "capture/engine/RecordingFileSetup.h"
#include "core/MediaTime.h"
#include "platform/media/MediaFileWriter.h"
#include "platform/media/PixelBuffer.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct AudioSampleBuffer;

// A session's file as the writer queue sees it: when it begins, which
// pictures and sounds it takes, the pictures it lost, a writer that failed
// by itself, and its finish. Writer queue only.
class RecordingFile {
 public:
  // A full disk, an I/O error or a packet the file refused ended the writer
  // by itself; told once per file, on the writer queue, with its cause in
  // the interface language.
  using FailureReport = std::function<void(const QString& file, const QString& cause)>;

  explicit RecordingFile(FailureReport reportFailure);

  // The file of a new session: none when it has no writer.
  void open(RecordingFileSetup::OpenedWriter opened, const std::optional<QString>& path);
  // Whether the session writes a file at all.
  bool isWriting() const { return state_.isWritingSessionActive; }
  // Changed pictures the capture skipped before the latest frame.
  void countSkippedPictures(uint32_t count);
  int droppedFrames() const { return state_.droppedFrames; }

  // The picture the file holds, and whether it shows `source`, a captured
  // picture.
  const PixelBufferRef& lastPicture() const { return state_.lastVideoFrame; }
  bool holdsPictureOf(const PixelBufferRef& source) const { return source == state_.lastSourcePixels; }
  // `source`: the captured picture that `picture` shows, if it shows one.
  // An unchanged tick only tries again a picture already counted.
  void appendPicture(const PixelBufferRef& picture, const PixelBufferRef& source, MediaTime fileTime,
                     bool unchanged);
  void holdStillPicture(MediaTime fileTime);

  // Where a sound stands: the file time it goes in at, if it goes in, and
  // whether the writer still wrote when asked. A file without a picture
  // begins with its first sound.
  struct SoundPlace {
    std::optional<MediaTime> fileTime;
    bool writerWriting = false;
  };
  SoundPlace placeSound(std::optional<MediaTime> fileTime);
  void appendSound(const AudioSampleBuffer& mixed, const SoundPlace& place);

  // Closes the file with its last picture lasting to `recordedUntil`: the
  // finished file's path, or none (no file, or it failed or was cancelled).
  // What a failed writer kept is finished all the same.
  std::optional<QString> finish(MediaTime recordedUntil);
  // Drops the file unfinished.
  void cancel();

 private:
  struct State {
    std::unique_ptr<MediaFileWriter> writer;
    std::optional<QString> path;
    bool hasVideoInput = false;
    bool hasAudioInput = false;
    bool isWritingSessionActive = false;
    bool hasStartedWriterSession = false;
    MediaTime sessionStartPTS;
    MediaTime lastVideoAdjustedPTS;
    MediaTime lastAudioAdjustedPTS;
    PixelBufferRef lastVideoFrame;  // held to close a still stretch at the end
    PixelBufferRef lastSourcePixels;  // the captured picture lastVideoFrame shows, if it shows one
    // Changed pictures that the file should have had and lost.
    int droppedFrames = 0;
    bool failureReported = false;
  };

  bool takesVideo();
  void startAt(MediaTime fileTime);
  void holdLastPictureUntil(MediaTime end);
  bool stillWriting();
  void reportIfFailed();

  const FailureReport reportFailure_;
  State state_;  // writer queue only
};
