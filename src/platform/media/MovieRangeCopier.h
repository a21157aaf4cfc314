#pragma once

#include "platform/media/ffmpeg/FfmpegSupport.h"
#include "platform/media/ffmpeg/MovieContainer.h"

#include <QString>

#include <memory>
#include <optional>
#include <variant>

// A movie or sound file opened to copy a stretch of it into a new file: the
// packets as they are (no re-encoding) wherever the new file's container
// takes the track's codec, else decoded and encoded again (pictures to
// H.264, sound to AAC). The copy starts at the key frame at or before the
// start and has an edit list, so that it plays from the start exactly, and
// ends where the stretch ends. Not thread-safe: one thread at a time uses a
// copier.
class MovieRangeCopier {
 public:
  struct Failure {
    enum class Stage {
      setUp,    // the source cannot be read, or the copy cannot be begun
      copying,  // reading, writing or finishing the copy failed
    };
    Stage stage = Stage::setUp;
    int code = 0;    // FFmpeg's error, 0 when the failure is not FFmpeg's
    QString reason;  // why, as a short clause in the interface language
  };

  static std::variant<std::unique_ptr<MovieRangeCopier>, Failure> open(const QString& path);

  // The playing time, in seconds; NaN when the file does not say.
  double durationSeconds() const;

  // Writes the stretch from `startSeconds` to `endSeconds` of the source's
  // timeline into `destination` in `container`, replacing what is there.
  // Sound and pictures only: other tracks, cover art, and pictures in an
  // .m4a are left out. What was written stays when it fails.
  std::optional<Failure> copy(double startSeconds, double endSeconds, const MovieContainer& container,
                              const QString& destination);

 private:
  explicit MovieRangeCopier(InputFormatPtr format) : format_(std::move(format)) {}

  InputFormatPtr format_;
};
