#include "audio/SystemSpeakerVolumeController.h"

#include "platform/sound/SpeakerVolume.h"

#include <algorithm>

namespace {

constexpr float unknownVolume = 0.5f;
constexpr float muteThreshold = 0.005f;

}  // namespace

SystemSpeakerVolumeController::SystemSpeakerVolumeController(SpeakerVolume& speaker) : speaker_(speaker) {}

float SystemSpeakerVolumeController::getVolume() const {
  const std::optional<SpeakerSetting> output = speaker_.defaultOutput();
  if (!output) return unknownVolume;
  if (output->muted) return 0.0f;
  return std::clamp(output->volume, 0.0f, 1.0f);
}

void SystemSpeakerVolumeController::setVolume(float volume) const {
  const float clamped = std::clamp(volume, 0.0f, 1.0f);
  // Written as two tests so that a value that is not a number unmutes and
  // sets nothing.
  speaker_.setDefaultOutput(clamped <= muteThreshold, clamped > muteThreshold ? std::optional(clamped) : std::nullopt);
}
