/*
 * Decides whether a preset chip lights for a level, and holds the shared gain presets.
 */
#include "ui/controlbar/VolumePresets.h"

#include "ui/controlbar/VolumeLevel.h"

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr double presetTolerance = 0.03;
constexpr double fullListenVolume = 0.99;

}  // namespace

bool lightsPreset(const VolumePreset& preset, double level) {
  switch (preset.rule) {
    case PresetRule::near:
      // The test is strict: a level of 1.02 lights the 100% chip, but 1.03 does not.
      return std::abs(level - preset.level) < presetTolerance;
    case PresetRule::muted:
      return level <= mutedVolume;
    case PresetRule::full:
      return level >= fullListenVolume;
  }
  // Reached only for a value outside the listed rules.
  return false;
}

std::span<const VolumePreset> gainPresets() {
  // Static, so the returned span stays valid after the call; built once, and every gain preset
  // uses the default near rule.
  static const std::array presets = {
      VolumePreset{u"100%"_s, u"100%"_s, 1.0},
      VolumePreset{u"150%"_s, u"150%"_s, 1.5},
      VolumePreset{u"200%"_s, u"200%"_s, 2.0},
  };
  return presets;
}
