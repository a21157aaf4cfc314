#pragma once

#include "platform/sound/MicrophoneDevices.h"

class PulseQuery;

// Every input of the server over an open query, in the server's order; none
// when the server did not list them within the query's budget.
std::optional<std::vector<AudioInputDevice>> pulseInputs(PulseQuery& query);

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
