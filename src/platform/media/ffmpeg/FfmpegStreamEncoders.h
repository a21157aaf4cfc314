#pragma once

#include "platform/media/StreamEncoders.h"

// The live stream's encoders on the recording's own: libx264 without frame
// reordering, and FFmpeg's AAC.
class FfmpegStreamEncoderFactory final : public StreamEncoderFactory {
 public:
  std::unique_ptr<StreamVideoEncoder> openVideo(const VideoTrackSettings& settings, QString& error) override;
  std::unique_ptr<StreamAudioEncoder> openAudio(const AudioTrackSettings& settings, QString& error) override;
};
