/*
 * Groups one piece's timed words into readable spans, then numbers all collected spans as subtitle
 * cues. OpenCue holds the words being gathered. A word either opens a cue, joins it when accepts()
 * allows, or closes it and opens a new one. Character limits are measured by graphemeCount.
 */
#include "ai/subtitles/CueGrouping.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Word times are whole 10 ms frames plus a piece offset, so a sum that is
// exactly at a limit in decimal may land a hair above it in binary.
constexpr double tolerance = 1e-6;

bool endsSentence(const QString& word) { return word.endsWith(u'.') || word.endsWith(u'?') || word.endsWith(u'!'); }

// The words of the cue being built.
class OpenCue {
 public:
  bool isEmpty() const { return words_.isEmpty(); }

  void open(const QString& word, double start) {
    words_ = QStringList{word};
    start_ = start;
  }

  // Example: a cue opened at 10.0 whose last word ended at 12.0. A word at 12.9–13.3 joins (gap
  // 0.9, length 3.3) if the joined text stays within 42 characters and the previous word has no
  // final . ? or !. The same word starting at 13.2 (gap 1.2) opens a new cue.
  bool accepts(const QString& word, double wordStart, double wordEnd, double lastEnd) const {
    return wordStart - lastEnd <= CueGrouping::maxGapSeconds + tolerance &&
           wordEnd - start_ <= CueGrouping::maxLengthSeconds + tolerance &&
           CueGrouping::graphemeCount((words_ + QStringList{word}).join(u' ')) <= CueGrouping::maxCharacters &&
           !endsSentence(words_.last());
  }

  void append(const QString& word) { words_ << word; }

  void close(double lastEnd, std::vector<CueGrouping::TimeSpan>& spans) const {
    const QString text = words_.join(u' ').trimmed();
    // Example: a lone word at 3.0 lasting 0.1 s ends at 3.25 after the word minimum, and the span
    // stretches to 3.7.
    if (!text.isEmpty()) spans.push_back({start_, std::max(lastEnd, start_ + CueGrouping::minSpanSeconds), text});
  }

 private:
  QStringList words_;
  double start_ = 0;
};

}  // namespace

namespace CueGrouping {

std::vector<TimeSpan> groupWordsIntoSpans(const std::vector<RecognizedWord>& words, const QString& fullText,
                                          double timeOffset) {
  // Without word times, the piece's trimmed text becomes one 4 s span from the piece's start;
  // blank text gives no span.
  if (words.empty()) {
    const QString text = fullText.trimmed();
    if (text.isEmpty()) return {};
    return {{timeOffset, timeOffset + fallbackSpanSeconds, text}};
  }
  std::vector<TimeSpan> spans;
  OpenCue cue;
  // Only read after the first word has opened a cue, and that word sets it.
  double lastEnd = 0;
  for (const RecognizedWord& recognized : words) {
    const QString word = recognized.text.trimmed();
    if (word.isEmpty()) continue;
    const double start = timeOffset + recognized.start;
    // Very short or zero durations are raised to 0.25 s, so each word moves lastEnd forward.
    const double end = start + std::max(recognized.duration, minWordSeconds);
    if (cue.isEmpty()) {
      cue.open(word, start);
    } else if (cue.accepts(word, start, end, lastEnd)) {
      cue.append(word);
    } else {
      cue.close(lastEnd, spans);
      cue.open(word, start);
    }
    lastEnd = end;
  }
  if (!cue.isEmpty()) cue.close(lastEnd, spans);
  return spans;
}

std::vector<SubtitleCue> cuesFromSpans(const std::vector<TimeSpan>& spans) {
  std::vector<SubtitleCue> cues;
  cues.reserve(spans.size());
  for (const TimeSpan& span : spans) {
    // Numbering uses the count before the push: 1, 2, 3. Spans from groupWordsIntoSpans already
    // last at least 0.7 s, so the 0.6 s floor only changes spans made elsewhere.
    cues.push_back(
        {static_cast<int>(cues.size()) + 1, span.start, std::max(span.end, span.start + minCueSeconds), span.text});
  }
  return cues;
}

int graphemeCount(const QString& text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  int count = 0;
  while (finder.toNextBoundary() != -1) ++count;
  return count;
}

}  // namespace CueGrouping
