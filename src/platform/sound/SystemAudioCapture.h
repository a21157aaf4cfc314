#pragma once

#include "platform/media/AudioSampleBuffer.h"
#include "platform/sound/SoundServerControl.h"

#include <QString>

#include <functional>
#include <memory>

// Records what the default output plays (its monitor), as 48 kHz stereo
// float buffers stamped on the same monotonic clock as captured frames and
// timed by sample count, so audio and picture stay in step.
class SystemAudioStream {
 public:
  // Destroying a stream stops it.
  virtual ~SystemAudioStream() = default;
  // Begins delivering buffers; false with a reason when recording cannot
  // start. The first sound may take a moment to come: start early.
  virtual bool start(QString& error) = 0;
  // After a failed start: whether the sound server answered at all.
  virtual bool reachedServer() const = 0;
  // Stops and waits for a handler that is running: no handler runs once it
  // returns. Never from a handler.
  virtual void stop() = 0;

  // Records one more source (a sink's monitor, no volume applied) over this
  // stream's own server connection, while the stream runs, handing its
  // blocks to `onBlock` on the stream's thread. What comes over one
  // connection comes in the order the server sent it, so the two stay in
  // step however long the machine holds this program up. Replaces what was
  // recorded alongside before; false with the reason when it cannot be
  // recorded. stop() ends it too.
  virtual bool recordAlongside(const QString& sourceName, const QString& streamName,
                               SoundServerControl::BlockHandler onBlock, QString& error) = 0;
  virtual void stopRecordingAlongside() = 0;
  // Sound came from what is recorded alongside at least once.
  virtual bool alongsideHasFlowed() const = 0;
};

// Both handlers of a stream run on the stream's own thread, the sound
// client's, as each buffer comes: at the pace of the sound, with no hop to
// another thread for every block. So each must return at once, posting any
// real work to a queue of its own, and must neither stop nor destroy its
// stream.
class SystemAudioCapture {
 public:
  using BufferHandler = std::function<void(const AudioSampleBuffer&)>;
  // Called once when the stream ends by itself (the sound server went away,
  // say); never after stop().
  using StopHandler = std::function<void(const QString& reason)>;

  virtual ~SystemAudioCapture() = default;
  virtual std::unique_ptr<SystemAudioStream> createStream(BufferHandler onBuffer, StopHandler onStop) = 0;
};
