#pragma once

#include "platform/sound/SpeakerVolume.h"

#include <optional>
#include <vector>

// One write to the default output.
struct SpeakerWrite {
  bool muted = false;
  std::optional<float> volume;

  bool operator==(const SpeakerWrite&) const = default;
};

// A default output as the test sets it, recording what was written to it.
struct FakeSpeaker : SpeakerVolume {
  std::optional<SpeakerSetting> output;
  std::vector<SpeakerWrite> writes;

  std::optional<SpeakerSetting> defaultOutput() override { return output; }
  void setDefaultOutput(bool muted, std::optional<float> volume) override { writes.push_back({muted, volume}); }
};
