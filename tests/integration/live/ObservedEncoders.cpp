/*
 * Wraps the FFmpeg encoder factory so tests can see how encoders are used. Either kind can be
 * refused with an error, as if the machine lacked it. Video encoders come back wrapped in
 * CountedVideo, which keeps the live count in its constructor and destructor and counts each
 * picture before passing it on. Audio encoders are returned as the real factory made them.
 */
#include "ObservedEncoders.h"

namespace {

// Holds a reference to the factory's counters, so the factory must outlive every video encoder it
// made.
class CountedVideo final : public StreamVideoEncoder {
 public:
  CountedVideo(std::unique_ptr<StreamVideoEncoder> real, ObservedEncoders& counts)
      : real_(std::move(real)), counts_(counts) {
    ++counts_.videoAlive;
  }
  ~CountedVideo() override { --counts_.videoAlive; }

  bool encode(const PixelBuffer& picture, int64_t timestampMs, bool forceKeyFrame, const Output& output) override {
    ++counts_.picturesEncoded;
    return real_->encode(picture, timestampMs, forceKeyFrame, output);
  }

 private:
  std::unique_ptr<StreamVideoEncoder> real_;
  ObservedEncoders& counts_;
};

}  // namespace

std::unique_ptr<StreamVideoEncoder> ObservedEncoders::openVideo(const VideoTrackSettings& settings, QString& error) {
  if (refuseVideo) {
    error = QStringLiteral("refused by the test");
    return nullptr;
  }
  std::unique_ptr<StreamVideoEncoder> real = real_.openVideo(settings, error);
  if (!real) return nullptr;
  // Counted only after the real encoder opened, so a failed open leaves videoOpened and
  // lastBitRate unchanged.
  ++videoOpened;
  lastBitRate = settings.averageBitRate;
  return std::make_unique<CountedVideo>(std::move(real), *this);
}

std::unique_ptr<StreamAudioEncoder> ObservedEncoders::openAudio(const AudioTrackSettings& settings, QString& error) {
  if (refuseAudio) {
    error = QStringLiteral("refused by the test");
    return nullptr;
  }
  // Counted before the real open, so an audio encoder that fails to open still counts as opened.
  ++audioOpened;
  return real_.openAudio(settings, error);
}
