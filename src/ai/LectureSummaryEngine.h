#pragma once

#include "ai/AILectureSummarizer.h"
#include "ai/LectureSummaryParser.h"
#include "ai/LectureSummaryTypes.h"
#include "platform/llm/LanguageModel.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>
#include <variant>
#include <vector>

// One summary run in one language over the language model: part notes,
// their reduction to a digest, the overview and key points, the quiz. Every
// request is a new one with the run's instructions and temperature 0.3, so
// no request sees another's prompt or answer; requests are made one at a
// time on the caller's thread. Only a run that summarizes no part fails.
class LectureSummaryEngine {
 public:
  LectureSummaryEngine(LanguageModel& model, LectureSummaryLanguage language, std::stop_token stop = {});

  std::variant<LectureSummaryResult, LectureSummaryError> run(const std::vector<LectureSummaryCue>& cues,
                                                              const AILectureSummarizer::Progress& onProgress);

  // A titled note of one part (depth 0), or of a half or a quarter of it
  // after the model's context overflowed; nothing when the model gave none.
  std::optional<LectureSummaryParser::SectionNote> summarizeSection(const QString& text, int depth);
  // The notes joined with blank lines, merged in batches until the text
  // has at most `limit` characters (at most four passes).
  QString reduceNotes(const QStringList& notes, int limit);
  // One note from a non-empty batch of notes; never fails.
  QString merge(const QStringList& batch);
  std::vector<LectureQuizItem> makeQuiz(const std::vector<LectureSection>& sections);

  LanguageModelReply ask(const QString& prompt);

 private:
  // The overview or key points request over the digest, shrinking the
  // digest after an overflow: an empty text after three overflows or a
  // plain failure.
  QString askOverDigest(const QString& prompt, const QString& digest);
  QString shrunk(const QString& digest);
  QStringList keyPoints(const QString& answer, const std::vector<LectureSection>& sections) const;

  LanguageModel& model_;
  const LectureSummaryLanguage language_;
  const QString instructions_;
  const std::stop_token stop_;
};
