#pragma once

#include "ai/LectureSummaryTypes.h"

#include <QString>

// The texts sent to the model. Korean prompts for Korean summaries, English
// prompts otherwise; the answers' language is set by the instructions' last
// sentence, so a Japanese summary is asked for in English.
namespace LectureSummaryPrompts {

// The instructions every request carries: the system text of the prompt
// language, a line feed, the language's write instruction.
QString instructions(LectureSummaryLanguage language);

// Followed by a line feed and the part's transcript.
QString part(LectureSummaryLanguage language);
// Followed by two line feeds and the notes joined with two line feeds.
QString merge(LectureSummaryLanguage language);
// Followed by two line feeds and the digest.
QString overview(LectureSummaryLanguage language);
QString keyPoints(LectureSummaryLanguage language);
// Followed by two line feeds and the picked sentence.
QString keyWord(LectureSummaryLanguage language);

}  // namespace LectureSummaryPrompts
