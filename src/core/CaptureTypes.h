#pragma once

#include "core/StringEnum.h"

#include <QSizeF>
#include <QString>

#include <array>
#include <optional>

// The state of a recording session; the transitions belong to session control.
enum class RecordingState { idle, starting, recording, paused, stopping };
constexpr std::array<RecordingState, 5> allCases(RecordingState) {
  using enum RecordingState;
  return {idle, starting, recording, paused, stopping};
}
constexpr bool isBusyOrRecording(RecordingState state) { return state != RecordingState::idle; }

// What is recorded.
enum class CaptureTargetMode { fullScreen, window, area };
constexpr std::array<CaptureTargetMode, 3> allCases(CaptureTargetMode) {
  using enum CaptureTargetMode;
  return {fullScreen, window, area};
}
QString rawValue(CaptureTargetMode mode);
QString iconName(CaptureTargetMode mode);
QString title(CaptureTargetMode mode);
QString subtitle(CaptureTargetMode mode);

// Size presets of area mode; the raw values are the Korean titles.
enum class AreaPreset { free, fhd16x9, hd16x9, standard4x3, shorts9x16 };
constexpr std::array<AreaPreset, 5> allCases(AreaPreset) {
  using enum AreaPreset;
  return {free, fhd16x9, hd16x9, standard4x3, shorts9x16};
}
QString rawValue(AreaPreset preset);
QString localizedTitle(AreaPreset preset);
// Area size in points; none for free resizing.
std::optional<QSizeF> targetSize(AreaPreset preset);
QString ratioLabel(AreaPreset preset);
