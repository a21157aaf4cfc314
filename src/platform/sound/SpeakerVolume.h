#pragma once

#include <optional>

// Volume and mute of an output. A volume of 1 is the output's normal level
// (100 %); the server allows more.
struct SpeakerSetting {
  float volume = 1.0f;  // the average of the channels
  bool muted = false;
};

// The volume of the sound server's default output. Calls are synchronous,
// safe from any thread and bounded in time: a server that does not answer
// soon counts as absent.
class SpeakerVolume {
 public:
  virtual ~SpeakerVolume() = default;
  // None when there is no server or no output.
  virtual std::optional<SpeakerSetting> defaultOutput() = 0;
  // Mutes or unmutes the default output and, when given, sets its volume;
  // nothing without a server or an output.
  virtual void setDefaultOutput(bool muted, std::optional<float> volume) = 0;
};
