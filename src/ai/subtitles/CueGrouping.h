#pragma once

#include "ai/subtitles/SubtitleCue.h"
#include "platform/speech/SpeechRecognition.h"

#include <QString>

#include <vector>

// Turns the recogniser's timed words into short readable cues.
namespace CueGrouping {

// A stretch of recognised speech in media time.
struct TimeSpan {
  double start = 0;
  double end = 0;
  QString text;

  bool operator==(const TimeSpan&) const = default;
};

// The limits of one cue.
inline constexpr double maxGapSeconds = 1.1;   // between the end of a word and the start of the next
inline constexpr double maxLengthSeconds = 5;  // from the cue's start to the end of its last word
inline constexpr int maxCharacters = 42;       // user-perceived characters, spaces included
inline constexpr double minWordSeconds = 0.25;
inline constexpr double minSpanSeconds = 0.7;
inline constexpr double fallbackSpanSeconds = 4;  // the whole text of a piece that has no word times
inline constexpr double minCueSeconds = 0.6;

// Words of one piece, their times counted from the piece's start at
// `timeOffset` seconds of the media. A word joins the open cue while the gap,
// the length and the character limits hold and the cue's last word does not
// end a sentence; else it opens a new one. Without any word the piece's whole
// text becomes one span of four seconds.
std::vector<TimeSpan> groupWordsIntoSpans(const std::vector<RecognizedWord>& words, const QString& fullText,
                                          double timeOffset);

// The collected spans of all pieces, numbered from 1, each at least 0.6 s long.
std::vector<SubtitleCue> cuesFromSpans(const std::vector<TimeSpan>& spans);

// User-perceived characters (grapheme clusters): a flag or a composed Hangul
// syllable counts once.
int graphemeCount(const QString& text);

}  // namespace CueGrouping
