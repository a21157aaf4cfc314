// Cutting the cues into parts the model can take in one request.

#include "ai/AILectureSummarizer.h"
#include "ai/Graphemes.h"

std::vector<std::vector<LectureSummaryCue>> AILectureSummarizer::makeSections(
    const std::vector<LectureSummaryCue>& cues) {
  std::vector<std::vector<LectureSummaryCue>> parts;
  std::vector<LectureSummaryCue> current;
  qsizetype tally = 0;
  for (const LectureSummaryCue& cue : cues) {
    const qsizetype characters = Graphemes::count(cue.text);
    if (!current.empty() &&
        (cue.end - current.front().start > sectionSeconds || tally + characters > sectionMaxCharacters)) {
      parts.push_back(std::move(current));
      current.clear();
      tally = 0;
    }
    current.push_back(cue);
    // The extra one counts the space that partText puts between cues.
    tally += characters + 1;
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}
