#pragma once

#include "platform/sound/SystemAudioCapture.h"

// SystemAudioCapture over PulseAudio (or PipeWire's PulseAudio server); see
// PulseSystemAudioStream.
class PulseSystemAudioCapture : public SystemAudioCapture {
 public:
  // An empty server means libpulse's own choice: PULSE_SERVER, then the
  // user's server.
  explicit PulseSystemAudioCapture(QString server = {});

  std::unique_ptr<SystemAudioStream> createStream(BufferHandler onBuffer, StopHandler onStop) override;

 private:
  const QString server_;
};
