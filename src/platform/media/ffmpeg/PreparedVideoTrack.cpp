#include "platform/media/ffmpeg/PreparedVideoTrack.h"

#include "platform/media/ffmpeg/FfmpegMediaFileWriter.h"

std::unique_ptr<PreparedVideoTrack> PreparedVideoTrack::open(const VideoTrackSettings& settings, QString& error,
                                                             const StillWanted& stillWanted) {
  const auto wanted = [&] { return !stillWanted || stillWanted(); };
  auto track = std::make_unique<PreparedVideoTrack>();
  track->settings = settings;
  track->encoder = VideoEncoder::open(settings, error);
  if (!track->encoder || !wanted()) return nullptr;
  if (const int warmed = track->encoder->warmUp(); warmed < 0) {
    error = QStringLiteral("The video encoder could not be readied: %1").arg(ffmpegErrorText(warmed));
    return nullptr;
  }
  if (!wanted()) return nullptr;
  track->converter = std::make_unique<PictureConverter>(*track->encoder->context(),
                                                        FfmpegMediaFileWriter::convertedPictures,
                                                        FfmpegMediaFileWriter::steadyPictures);
  return track;
}
