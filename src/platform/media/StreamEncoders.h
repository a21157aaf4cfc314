#pragma once

#include "platform/media/MediaFileWriter.h"
#include "platform/media/PixelBuffer.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// The encoders of a live stream, which a publisher wraps for the wire itself:
// pictures in, H.264 access units out as the encoder writes them (an Annex B
// byte stream, parameter sets before each key frame); sound in, raw AAC
// frames out. Not thread-safe: one queue at a time uses each.

struct EncodedPicture {
  QByteArray annexB;
  bool isKeyFrame = false;
  int64_t timestampMs = 0;  // the one given with its picture
};

class StreamVideoEncoder {
 public:
  using Output = std::function<void(const EncodedPicture&)>;
  virtual ~StreamVideoEncoder() = default;
  // A picture of any size, scaled to the stream's. Each timestamp is later
  // than the one before; what comes out goes to `output` before the call
  // returns. False when the encoder failed on it.
  virtual bool encode(const PixelBuffer& picture, int64_t timestampMs, bool forceKeyFrame, const Output& output) = 0;
};

struct EncodedSound {
  QByteArray bytes;
  // Its first sample, counted from the first one given; below zero for the
  // encoder's priming, which comes before the sound.
  int64_t firstSample = 0;
};

class StreamAudioEncoder {
 public:
  using Output = std::function<void(const EncodedSound&)>;
  virtual ~StreamAudioEncoder() = default;
  // Signed 16-bit interleaved samples in blocks of any length.
  virtual bool encode(const int16_t* interleaved, int frames, const Output& output) = 0;
};

class StreamEncoderFactory {
 public:
  virtual ~StreamEncoderFactory() = default;
  // Null, with the reason in `error`, when the encoder is missing or refuses
  // the settings.
  virtual std::unique_ptr<StreamVideoEncoder> openVideo(const VideoTrackSettings& settings, QString& error) = 0;
  virtual std::unique_ptr<StreamAudioEncoder> openAudio(const AudioTrackSettings& settings, QString& error) = 0;
};
