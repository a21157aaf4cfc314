#pragma once

#include "core/StringEnum.h"

#include <QString>

#include <array>

// One numbered subtitle of a recording, times in seconds from its start.
struct SubtitleCue {
  int index = 0;  // 1 for the first cue, consecutive
  double startTime = 0;
  double endTime = 0;  // at least startTime + 0.6 for the cues we make
  QString text;        // never empty

  bool operator==(const SubtitleCue&) const = default;
};

// The spoken language of a recording; the raw value is the locale identifier
// handed to speech recognition and to the lecture summary.
enum class TranscriptLanguageOption { korean, english, japanese };
constexpr std::array<TranscriptLanguageOption, 3> allCases(TranscriptLanguageOption) {
  using enum TranscriptLanguageOption;
  return {korean, english, japanese};
}
QString rawValue(TranscriptLanguageOption language);
QString displayTitle(TranscriptLanguageOption language);
