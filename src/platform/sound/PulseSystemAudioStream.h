#pragma once

#include "platform/sound/CaptureSampleClock.h"
#include "platform/sound/DeliveryGate.h"
#include "platform/sound/PulseRecordStream.h"
#include "platform/sound/SystemAudioCapture.h"

#include <memory>

struct pa_stream;

// Records the monitor of PulseAudio's default sink: everything every
// application plays to that output, this process's own sounds included.
//
// The record stream is pinned to that monitor, so the server never carries
// it elsewhere (onto a microphone that becomes the default source, say).
// When the user picks another default output, or the recorded one goes away
// while the server stays (a headset unplugged), the stream is replaced by
// one on the monitor of whatever output is the default then. The switch
// leaves a gap in the sound, which the stamps show as a gap in time. The
// stream stops by itself, reporting why, when the server goes or no output
// is left to record.
//
// Blocks are delivered as they come from the server (about 10 ms each);
// holes the server reports are delivered as silence of their length. Times
// come from a CaptureSampleClock.
class PulseSystemAudioStream : public SystemAudioStream, private PulseRecordStream {
 public:
  PulseSystemAudioStream(QString server, SerialQueue& queue, SystemAudioCapture::BufferHandler onBuffer,
                         SystemAudioCapture::StopHandler onStop);
  ~PulseSystemAudioStream() override;

  // Once per stream.
  bool start(QString& error) override;
  bool reachedServer() const override { return PulseRecordStream::reachedServer(); }
  void stop() override;

 private:
  // What posted tasks need, kept alive by them past the stream's end.
  struct Delivery {
    SystemAudioCapture::BufferHandler onBuffer;
    SystemAudioCapture::StopHandler onStop;
    DeliveryGate gate;
  };

  bool openRecording(QString& error) override;
  void releaseRecording() override;

  // With the loop's lock held.
  bool openStream();
  void closeStream();
  void readAvailable();
  void deliver(const void* samples, int frameCount, MediaTime estimatedStart);
  void streamStateChanged();
  void checkDefaultOutput();
  void follow(const QString& sinkName);
  void end(const QString& reason);

  SerialQueue& queue_;
  const std::shared_ptr<Delivery> delivery_;

  // Guarded by the loop's lock.
  pa_stream* stream_ = nullptr;
  bool streamWasReady_ = false;
  QString sinkName_;  // the output stream_ records
  bool running_ = false;
  CaptureSampleClock clock_;
};
