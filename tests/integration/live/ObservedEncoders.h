#pragma once

#include "platform/media/ffmpeg/FfmpegStreamEncoders.h"

#include <atomic>

// The real stream encoders, counted as they are made, used and let go; a
// test may have either kind refused, as a machine without it would.
class ObservedEncoders final : public StreamEncoderFactory {
 public:
  std::unique_ptr<StreamVideoEncoder> openVideo(const VideoTrackSettings& settings, QString& error) override;
  std::unique_ptr<StreamAudioEncoder> openAudio(const AudioTrackSettings& settings, QString& error) override;

  std::atomic<bool> refuseVideo{false};
  std::atomic<bool> refuseAudio{false};
  std::atomic<int> videoOpened{0};
  std::atomic<int> videoAlive{0};
  std::atomic<int> audioOpened{0};
  std::atomic<int> picturesEncoded{0};
  std::atomic<int64_t> lastBitRate{0};  // of the last video encoder opened

 private:
  FfmpegStreamEncoderFactory real_;
};
