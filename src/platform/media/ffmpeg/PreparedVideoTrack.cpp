#include "platform/media/ffmpeg/PreparedVideoTrack.h"

#include "platform/media/ffmpeg/FfmpegMediaFileWriter.h"

std::unique_ptr<PreparedVideoTrack> PreparedVideoTrack::open(const VideoTrackSettings& settings, QString& error,
                                                             const MakingCheck& check) {
  Making asked = Making::handOver;
  // Stops warming, for good, once the answer is no longer go on.
  const auto goOn = [&] {
    asked = check ? check() : Making::handOver;
    return asked == Making::goOn;
  };
  auto track = std::make_unique<PreparedVideoTrack>();
  track->settings = settings;
  track->encoder = VideoEncoder::open(settings, error);
  if (!track->encoder) return nullptr;
  if (goOn()) {
    if (const int warmed = track->encoder->warmUp(goOn); warmed < 0) {
      error = QStringLiteral("The video encoder could not be readied: %1").arg(ffmpegErrorText(warmed));
      return nullptr;
    }
  }
  if (asked == Making::giveUp) return nullptr;
  // A writer waiting for the track makes the pictures it needs as they come.
  if (asked == Making::goOn) {
    track->converter = std::make_unique<PictureConverter>(settings.width, settings.height,
                                                          FfmpegMediaFileWriter::convertedPictures,
                                                          FfmpegMediaFileWriter::steadyPictures);
  }
  return track;
}
