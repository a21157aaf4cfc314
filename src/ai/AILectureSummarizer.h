#pragma once

#include "ai/LectureSummaryTypes.h"

#include <QString>

#include <optional>
#include <vector>

// The lecture summary's pure steps: reading the .srt, cutting parts, the
// Markdown document.
class AILectureSummarizer {
 public:
  // Longest span of one part, in seconds.
  static constexpr double sectionSeconds = 300.0;
  // Most characters of one part.
  static constexpr int sectionMaxCharacters = 1400;
  // Most characters of the joined part notes before they are merged.
  static constexpr int reduceMaxCharacters = 1100;

  // SubRip text back into timed cues; malformed blocks are dropped.
  static std::vector<LectureSummaryCue> parseSRT(const QString& text);
  // One SubRip time ("hh:mm:ss,fff", also with a point) in seconds; nothing
  // for anything else, including times that are not finite numbers.
  static std::optional<double> parseSRTTime(const QString& text);

  // The cues in parts of at most `sectionSeconds` and `sectionMaxCharacters`
  // (a single longer cue forms a part of its own); no part is empty.
  static std::vector<std::vector<LectureSummaryCue>> makeSections(const std::vector<LectureSummaryCue>& cues);

  // The summary as the Markdown document saved beside the recording.
  static QString markdown(const LectureSummaryResult& result, const QString& sourceName,
                          LectureSummaryLanguage language);
  // Seconds as a clock text: 05:07 below an hour, 1:02:03 from an hour on.
  static QString stamp(double seconds);
};
