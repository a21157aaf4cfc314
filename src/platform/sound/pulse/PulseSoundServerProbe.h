#pragma once

#include "platform/sound/SoundServerProbe.h"

#include <QString>

// Connects to the PulseAudio server (or PipeWire's), lists its inputs and
// hangs up again.
class PulseSoundServerProbe final : public SoundServerProbe {
 public:
  // An empty server means libpulse's own choice: PULSE_SERVER, then the
  // user's server.
  explicit PulseSoundServerProbe(QString server = {});

  // Answers within a quarter of a second, the listing included; a server
  // that is not running is never started.
  VoiceInput voiceInput() override;

 private:
  const QString server_;
};
