#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The values of a lecture summary, shared by the summary pipeline and the
// library window's summary card.

// One timed line read back from a recording's .srt subtitles.
struct LectureSummaryCue {
  double start = 0;  // seconds from the media start
  double end = 0;
  QString text;      // one line

  bool operator==(const LectureSummaryCue&) const = default;
};

// One summarized part of the lecture.
struct LectureSection {
  double start = 0;    // start of the part's first cue
  double end = 0;      // end of the part's last cue
  QString title;       // short topic title
  QStringList points;  // one to four key sentences

  bool operator==(const LectureSection&) const = default;
};

// A fill-in-the-blank question: a sentence with one word blanked out.
struct LectureQuizItem {
  QString question;
  QString answer;  // the blanked word

  bool operator==(const LectureQuizItem&) const = default;
};

struct LectureSummaryResult {
  QString overview;                     // a few sentences about the whole lecture
  QStringList keyPoints;                // at most seven
  std::vector<LectureSection> sections; // in time order
  std::vector<LectureQuizItem> quiz;    // at most five
  int skippedSections = 0;              // parts that could not be summarized

  bool operator==(const LectureSummaryResult&) const = default;
};

// The language the summary is written in. It picks the prompts, the sentence
// that sets the answers' language and the document's headings.
enum class LectureSummaryLanguage { korean, english, japanese };
constexpr std::array<LectureSummaryLanguage, 3> allCases(LectureSummaryLanguage) {
  return {LectureSummaryLanguage::korean, LectureSummaryLanguage::english, LectureSummaryLanguage::japanese};
}
QString rawValue(LectureSummaryLanguage language);

// "en…" is English, "ja…" Japanese, anything else (empty included) Korean;
// letter case does not matter.
LectureSummaryLanguage lectureSummaryLanguage(const QString& localeIdentifier);

// The sentence appended to the model's instructions.
QString writeInstruction(LectureSummaryLanguage language);

// Whether the language model can be used now. The model here is a local
// model server, so only `available`, `modelNotReady` (no server answering,
// or one without the model) and `deviceNotEligible` (an address that is not
// this computer's) are ever produced; the other values name conditions of
// other systems and keep their places for the card's table.
enum class LectureSummaryAvailability {
  available,
  osTooOld,
  appleIntelligenceOff,
  deviceNotEligible,
  modelNotReady,
  languageNotSupported,
  unavailable,
};

// Why a summary failed; the descriptions exist in English only.
struct LectureSummaryError {
  enum class Kind { unavailable, emptyTranscript, nothingSummarized };

  Kind kind = Kind::nothingSummarized;
  // Only for `unavailable`.
  LectureSummaryAvailability availability = LectureSummaryAvailability::unavailable;

  static LectureSummaryError unavailableBecause(LectureSummaryAvailability availability) {
    return {Kind::unavailable, availability};
  }
  QString errorDescription() const;

  bool operator==(const LectureSummaryError&) const = default;
};
