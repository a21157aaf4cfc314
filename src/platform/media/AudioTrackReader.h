#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

// Reads the sound of a recording as mono signed 16-bit samples at a chosen
// rate, stretch after stretch from its start: what a speech recogniser takes.
// The sound is decoded once, front to back, and only the stretch asked for is
// held. Not thread-safe: one thread at a time uses a reader.
class AudioTrackReader {
 public:
  enum class Problem {
    unreadable,    // not a media file that can be opened (code and description say why)
    noAudioTrack,  // a media file without sound
    noDecoder,     // sound that cannot be decoded
  };
  struct Failure {
    Problem problem = Problem::unreadable;
    int code = 0;
    QString description;
  };

  static std::variant<std::unique_ptr<AudioTrackReader>, Failure> open(const QString& path, int sampleRate);
  virtual ~AudioTrackReader() = default;

  // The recording's duration; NaN when the file does not say.
  virtual double durationSeconds() const = 0;

  // The samples from `startSeconds` to `endSeconds` of the recording, silence
  // where the sound starts late; fewer (or none) past its end. Stretches are
  // asked for in increasing order without overlap. None when the file cannot
  // be read or decoded on.
  virtual std::optional<std::vector<int16_t>> read(double startSeconds, double endSeconds) = 0;
};
