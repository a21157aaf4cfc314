// The fill-in-the-blank review quiz from the sections' points.

#include "ai/LectureSummaryEngine.h"

#include "ai/Graphemes.h"
#include "ai/LectureSummaryPrompts.h"

using namespace Qt::StringLiterals;

namespace {

// Points outside 15 to 160 characters are not quiz candidates.
constexpr int minFactCharacters = 15;
constexpr int maxFactCharacters = 160;
constexpr qsizetype maxPicks = 8;
constexpr size_t maxItems = 5;

}  // namespace

std::vector<LectureQuizItem> LectureSummaryEngine::makeQuiz(const std::vector<LectureSection>& sections) {
  QStringList candidates;
  for (const LectureSection& section : sections) {
    for (const QString& point : section.points) {
      const qsizetype characters = Graphemes::count(point);
      if (characters >= minFactCharacters && characters <= maxFactCharacters) candidates << point;
    }
  }
  // Picks spread evenly over the lecture, from the first candidate on.
  const qsizetype picks = std::min(candidates.size(), maxPicks);
  std::vector<LectureQuizItem> quiz;
  // At most eight keyword requests are made, and the loop stops early once five items are kept. A
  // failed reply, an unusable keyword or a repeated answer just uses up its pick.
  for (qsizetype j = 0; j < picks && quiz.size() < maxItems; ++j) {
    // The index is size·j/picks. With 20 candidates and 8 picks, j = 0 to 7 gives indices 0, 2, 5,
    // 7, 10, 12, 15 and 17.
    const QString& pick = candidates[candidates.size() * j / picks];
    const LanguageModelReply reply = ask(LectureSummaryPrompts::keyWord(language_) + u"\n\n"_s + pick);
    if (reply.outcome != LanguageModelReply::Outcome::answered) continue;
    const std::optional<LectureQuizItem> item = LectureSummaryParser::clozeItem(pick, reply.text);
    if (!item) continue;
    const bool repeated = std::any_of(quiz.begin(), quiz.end(),
                                      [&](const LectureQuizItem& earlier) { return earlier.answer == item->answer; });
    if (!repeated) quiz.push_back(*item);
  }
  return quiz;
}
