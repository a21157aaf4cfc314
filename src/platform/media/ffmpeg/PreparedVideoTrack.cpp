#include "platform/media/ffmpeg/PreparedVideoTrack.h"

#include "platform/media/ffmpeg/FfmpegMediaFileWriter.h"

std::unique_ptr<PreparedVideoTrack> PreparedVideoTrack::open(const VideoTrackSettings& settings, QString& error,
                                                             const MakingCheck& check) {
  bool givenUp = false;
  // Stops warming, for good, once the answer is no longer go on.
  const auto goOn = [&] {
    const Making asked = check ? check() : Making::handOver;
    givenUp = asked == Making::giveUp;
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
  if (givenUp) return nullptr;
  track->converter = std::make_unique<PictureConverter>(*track->encoder->context(),
                                                        FfmpegMediaFileWriter::convertedPictures,
                                                        FfmpegMediaFileWriter::steadyPictures);
  return track;
}
