#pragma once

#include "platform/sound/SpeakerVolume.h"

#include <QString>

// SpeakerVolume over PulseAudio (or PipeWire's PulseAudio server). Each call
// opens a connection of its own and answers within half a second, so a
// change of the default output made elsewhere is seen at the next call.
class PulseSpeakerVolume : public SpeakerVolume {
 public:
  // An empty server means libpulse's own choice: PULSE_SERVER, then the
  // user's server.
  explicit PulseSpeakerVolume(QString server = {});

  std::optional<SpeakerSetting> defaultOutput() override;
  void setDefaultOutput(bool muted, std::optional<float> volume) override;

 private:
  const QString server_;
};
