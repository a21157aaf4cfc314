#pragma once

#include <QString>

#include <span>

// When a preset chip of a volume card lights for the current level.
enum class PresetRule {
  near,   // within 0.03 of the preset
  muted,  // at or below the muted level
  full,   // at or above 0.99, where a listening level counts as full
};

// A preset chip of a volume card: its title in both languages, the level it
// sets and the rule that lights it.
struct VolumePreset {
  QString korean;
  QString english;
  double level = 0;
  PresetRule rule = PresetRule::near;
};

bool lightsPreset(const VolumePreset& preset, double level);

// 100 %, 150 % and 200 %: the chips of the recording gains (computer sound
// and microphone).
std::span<const VolumePreset> gainPresets();
