#pragma once

#include "platform/sound/SystemAudioCapture.h"
#include "platform/sound/pulse/ApplicationStreamMix.h"
#include "platform/sound/pulse/CaptureSampleClock.h"
#include "platform/sound/pulse/DeliveryGate.h"
#include "platform/sound/pulse/PulseRecordStream.h"

#include <memory>

class PulseApplicationStreams;
struct pa_stream;

// Records what every application plays to PulseAudio's default sink, each at
// the level it plays at: the sound is taken from each application stream as
// it goes into the output (PulseApplicationStreams), before the output's
// volume and mute, which on an output with software volume also apply to its
// monitor. So the speaker volume changes only what the user hears, never the
// recording. Streams of this program's own routing are left out.
//
// The output's monitor sets the pace: each block it delivers (about 10 ms)
// is replaced by the applications' mix of as many frames, which is 100 ms
// older (ApplicationStreamMix) and stamped so. A monitor block that the
// server reports as a hole still takes its length of the mix. Times come
// from a CaptureSampleClock.
//
// The monitor stream is pinned to that monitor, so the server never carries
// it elsewhere (onto a microphone that becomes the default source, say).
// When the user picks another default output, or the recorded one goes away
// while the server stays (a headset unplugged), the recording moves to
// whatever output is the default then. The switch leaves a gap in the sound,
// which the stamps show as a gap in time. The stream stops by itself,
// reporting why, when the server goes or no output is left to record.
//
// One more source can be recorded over the same connection, in step with
// the output (recordAlongside).
//
// The handlers run on the connection's loop thread, with its lock held.
class PulseSystemAudioStream : public SystemAudioStream, private PulseRecordStream {
 public:
  PulseSystemAudioStream(QString server, SystemAudioCapture::BufferHandler onBuffer,
                         SystemAudioCapture::StopHandler onStop);
  ~PulseSystemAudioStream() override;

  // Once per stream.
  bool start(QString& error) override;
  bool reachedServer() const override { return PulseRecordStream::reachedServer(); }
  void stop() override;
  bool recordAlongside(const QString& sourceName, const QString& streamName, SoundServerControl::BlockHandler onBlock,
                       QString& error) override;
  void stopRecordingAlongside() override;
  bool alongsideHasFlowed() const override;

 private:
  bool openRecording(QString& error) override;
  void releaseRecording() override;

  // With the loop's lock held.
  bool openStream();
  void closeStream();
  void readAvailable();
  // Hands block_, which holds the fragment just mixed and read at `readAt`,
  // to the handler.
  void deliver(MediaTime estimatedStart, MediaTime readAt);
  void streamStateChanged();
  void checkDefaultOutput();
  void follow(const QString& sinkName);
  void end(const QString& reason);

  const SystemAudioCapture::BufferHandler onBuffer_;
  const SystemAudioCapture::StopHandler onStop_;
  DeliveryGate gate_;

  // Guarded by the loop's lock.
  pa_stream* stream_ = nullptr;
  bool streamWasReady_ = false;
  QString sinkName_;  // the output stream_ records
  bool running_ = false;
  CaptureSampleClock clock_;
  ApplicationStreamMix mix_;
  // Reused for every fragment; the handler copies what it keeps.
  AudioSampleBuffer block_;
  std::unique_ptr<PulseApplicationStreams> applications_;
  // Made and ended by the owner's calls, never on the loop's thread; goes
  // before the connection.
  std::unique_ptr<ServerAudioStream> alongside_;
};
