#pragma once

#include "platform/media/MovieRangeCopier.h"
#include "platform/media/ffmpeg/FfmpegSupport.h"
#include "platform/media/ffmpeg/MovieContainer.h"

// Copies a stretch of a movie with FFmpeg's demuxers, muxers and, where a
// track must be encoded again, the recordings' encoders.
class FfmpegMovieRangeCopier final : public MovieRangeCopier {
 public:
  FfmpegMovieRangeCopier(InputFormatPtr format, MovieContainer container)
      : format_(std::move(format)), container_(container) {}

  double durationSeconds() const override;
  std::optional<Failure> copy(double startSeconds, double endSeconds, const QString& destination) override;

 private:
  InputFormatPtr format_;
  const MovieContainer container_;
};
