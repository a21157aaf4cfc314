#pragma once

#include "platform/sound/MicrophoneDevices.h"

// MicrophoneDevices over PulseAudio (or PipeWire's PulseAudio server): its
// sources, each recorded by a PulseMicrophoneStream.
class PulseMicrophoneDevices : public MicrophoneDevices {
 public:
  // An empty server means libpulse's own choice: PULSE_SERVER, then the
  // user's server.
  explicit PulseMicrophoneDevices(QString server = {});

  // Answers within half a second, or gives an empty list.
  AudioInputList inputs() override;
  std::unique_ptr<MicrophoneStream> createStream(const QString& deviceID, SerialQueue& queue,
                                                 SampleHandler onSamples) override;

 private:
  const QString server_;
};
