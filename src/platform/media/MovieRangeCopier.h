#pragma once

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
    int code = 0;    // the media library's error, 0 when the failure is not one of its
    QString reason;  // why, as a short clause in the interface language
  };

  static std::variant<std::unique_ptr<MovieRangeCopier>, Failure> open(const QString& path);
  virtual ~MovieRangeCopier() = default;

  // The playing time, in seconds; NaN when the file does not say.
  virtual double durationSeconds() const = 0;

  // Writes the stretch from `startSeconds` to `endSeconds` of the source's
  // timeline into `destination`, replacing what is there, in the source's
  // kind of file (told by its extension; MP4 for any other). Sound and
  // pictures only: other tracks, cover art, and pictures in an .m4a are
  // left out. What was written stays when it fails.
  virtual std::optional<Failure> copy(double startSeconds, double endSeconds, const QString& destination) = 0;
};
