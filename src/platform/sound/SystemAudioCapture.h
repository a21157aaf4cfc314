#pragma once

#include "platform/media/AudioSampleBuffer.h"

#include <QString>

#include <functional>
#include <memory>

class SerialQueue;

// Records what the default output plays (its monitor), as 48 kHz stereo
// float buffers stamped on the same monotonic clock as captured frames and
// timed by sample count, so audio and picture stay in step.
class SystemAudioStream {
 public:
  virtual ~SystemAudioStream() = default;
  virtual bool start(QString& error) = 0;
  // Stops and waits until no buffer is delivered any more.
  virtual void stop() = 0;
};

class SystemAudioCapture {
 public:
  using BufferHandler = std::function<void(const AudioSampleBuffer&)>;
  using StopHandler = std::function<void(const QString& reason)>;

  virtual ~SystemAudioCapture() = default;
  virtual std::unique_ptr<SystemAudioStream> createStream(SerialQueue& queue, BufferHandler onBuffer,
                                                          StopHandler onStop) = 0;
};
