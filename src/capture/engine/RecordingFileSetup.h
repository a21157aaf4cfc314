#pragma once

#include "core/AppError.h"
#include "core/FileFormats.h"
#include "platform/media/MediaFileWriter.h"

#include <cstdint>
#include <memory>
#include <variant>

// Opens the file of a recording: one video track (H.264 High or HEVC at a bit
// rate by picture size, a key frame every two seconds, movie fragments every
// five) and one AAC track at 48 kHz stereo; an audio-only file has only the
// AAC track.
namespace RecordingFileSetup {

struct Options {
  QString path;
  VideoFileFormat format = VideoFileFormat::mp4;
  bool useHEVC = false;
  int fps = 30;
  int width = 1280;
  int height = 720;
  bool audioOnly = false;
};

struct OpenedWriter {
  std::unique_ptr<MediaFileWriter> writer;
  bool hasVideoInput = false;
  bool hasAudioInput = false;
};

// A killed recording keeps what was written up to its last whole fragment.
inline constexpr double movieFragmentIntervalSeconds = 1.0;

// clamp(W × H × 3.8, 3.5 Mb/s, 18 Mb/s)
int64_t averageBitRate(int width, int height);
VideoTrackSettings videoSettings(const Options& options);

// Errors: "Brivora" -20 when the video track is refused, -21 when the file
// cannot be created or writing does not start.
std::variant<OpenedWriter, AppError> open(MediaFileWriterFactory& factory, const Options& options);

}  // namespace RecordingFileSetup
