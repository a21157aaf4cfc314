#pragma once

#include "platform/sound/MicrophoneDevices.h"
#include "platform/sound/pulse/DeliveryGate.h"
#include "platform/sound/pulse/PulseRecordStream.h"

#include <memory>

struct pa_stream;

// Records one input of the PulseAudio server as 48 kHz mono float; the server
// converts whatever the device delivers and mixes its channels down.
//
// The stream is pinned to that input: when the input goes away (a headset
// unplugged) the server does not carry the stream on to another one, such as
// the monitor of the speakers, whose sound the recording has already; the
// capture falls silent instead. Blocks come as the server sends them (about
// 10 ms each); holes the server reports come as silence of their length.
class PulseMicrophoneStream : public MicrophoneStream, private PulseRecordStream {
 public:
  // An empty server means libpulse's own choice: PULSE_SERVER, then the
  // user's server.
  PulseMicrophoneStream(QString server, QString deviceID, SerialQueue& queue,
                        MicrophoneDevices::SampleHandler onSamples);
  ~PulseMicrophoneStream() override;

  bool start(QString& error) override;
  void stop() override;

 private:
  // What posted blocks need, kept alive by them past the stream's end.
  struct Delivery {
    MicrophoneDevices::SampleHandler onSamples;
    DeliveryGate gate;
  };

  bool openRecording(QString& error) override;
  void releaseRecording() override;
  // On the loop's thread, with its lock held.
  void readAvailable();

  const QString deviceID_;
  SerialQueue& queue_;
  const std::shared_ptr<Delivery> delivery_;
  pa_stream* stream_ = nullptr;  // guarded by the loop's lock
};
