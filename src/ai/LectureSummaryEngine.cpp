// The summary run: parts, digest, overview, key points and quiz.

#include "ai/LectureSummaryEngine.h"

#include "ai/Graphemes.h"
#include "ai/LectureSummaryPrompts.h"

using namespace Qt::StringLiterals;

namespace {

constexpr double temperature = 0.3;
// The digest's limit when it is shrunk after an overflow.
constexpr int shrinkLimit = 733;
constexpr int maxKeyPoints = 7;

// A part's note is "[mm:ss] title" followed by "- point" lines. Merge keeps the first line of a
// batch's first note as its heading, so merged digest entries keep a start time.
QString partNote(const LectureSection& section) {
  QStringList lines{u"["_s + AILectureSummarizer::stamp(section.start) + u"] "_s + section.title};
  for (const QString& point : section.points) lines << u"- "_s + point;
  return lines.join(u'\n');
}

QString partText(const std::vector<LectureSummaryCue>& cues) {
  QStringList texts;
  for (const LectureSummaryCue& cue : cues) texts << cue.text;
  return texts.join(u' ');
}

}  // namespace

LectureSummaryEngine::LectureSummaryEngine(LanguageModel& model, LectureSummaryLanguage language,
                                           std::stop_token stop)
    : model_(model),
      language_(language),
      instructions_(LectureSummaryPrompts::instructions(language)),
      stop_(std::move(stop)) {}

LanguageModelReply LectureSummaryEngine::ask(const QString& prompt) {
  // A stop request ends each later request without asking the model. Every stage then treats the
  // failed reply like any other model failure: parts are skipped, merges fall back and the digest
  // requests give empty text.
  if (stop_.stop_requested()) return {LanguageModelReply::Outcome::failed, u"stopped"_s};
  return model_.respond(instructions_, prompt, temperature, stop_);
}

std::variant<LectureSummaryResult, LectureSummaryError> LectureSummaryEngine::run(
    const std::vector<LectureSummaryCue>& cues, const AILectureSummarizer::Progress& onProgress) {
  auto report = [&](double fraction, int part, int count) {
    if (onProgress) onProgress(fraction, part, count);
  };
  const std::vector<std::vector<LectureSummaryCue>> parts = AILectureSummarizer::makeSections(cues);
  const int count = static_cast<int>(parts.size());
  // Empty cues make no parts, so the run fails at once.
  if (count == 0) return LectureSummaryError{LectureSummaryError::Kind::nothingSummarized};

  LectureSummaryResult result;
  for (int i = 0; i < count; ++i) {
    // Progress is split into count + 1 steps: one per part, then one shared by the digest,
    // overview, key points and quiz. With 3 parts the fractions reported are 0, 0.25, 0.5, then
    // 0.75 and finally 1.0.
    report(double(i) / (count + 1), i + 1, count);
    const QString text = partText(parts[i]);
    std::optional<LectureSummaryParser::SectionNote> note = summarizeSection(text, 0);
    // Each part is tried twice in full before it counts as skipped. The skip count ends up in the
    // Markdown notice.
    if (!note) note = summarizeSection(text, 0);
    if (!note) {
      ++result.skippedSections;
      continue;
    }
    // The section spans from its first cue's start to its last cue's end.
    result.sections.push_back({parts[i].front().start, parts[i].back().end, note->title, note->points});
  }
  if (result.sections.empty()) return LectureSummaryError{LectureSummaryError::Kind::nothingSummarized};
  report(double(count) / (count + 1), count, count);

  QStringList notes;
  for (const LectureSection& section : result.sections) notes << partNote(section);
  const QString digest = reduceNotes(notes, AILectureSummarizer::reduceMaxCharacters);

  result.overview = askOverDigest(LectureSummaryPrompts::overview(language_), digest);
  result.keyPoints = keyPoints(askOverDigest(LectureSummaryPrompts::keyPoints(language_), digest), result.sections);
  result.quiz = makeQuiz(result.sections);
  report(1.0, count, count);

  // A blank overview (a failure, three overflows, or only whitespace) is replaced by the section
  // titles joined with " · ".
  result.overview = result.overview.trimmed();
  if (result.overview.isEmpty()) {
    QStringList titles;
    for (const LectureSection& section : result.sections) titles << section.title;
    result.overview = titles.join(u" · "_s);
  }
  return result;
}

QString LectureSummaryEngine::askOverDigest(const QString& prompt, const QString& digest) {
  QString working = digest;
  for (int attempt = 0;; ++attempt) {
    const LanguageModelReply reply = ask(prompt + u"\n\n"_s + working);
    switch (reply.outcome) {
      case LanguageModelReply::Outcome::answered: return reply.text;
      case LanguageModelReply::Outcome::failed: return {};
      case LanguageModelReply::Outcome::contextOverflow:
        // After the third overflow the stage gives up; shrinking once more
        // would only cost merge requests whose result is never sent.
        if (attempt == 2) return {};
        working = shrunk(working);
        break;
    }
  }
}

QString LectureSummaryEngine::shrunk(const QString& digest) {
  // The digest is split back into notes at blank lines and reduced to 733 characters. If that does
  // not shorten it, it is cut to two thirds instead, for example from 1100 characters to 733.
  const QString reduced = reduceNotes(digest.split(u"\n\n"_s), shrinkLimit);
  const qsizetype characters = Graphemes::count(digest);
  if (Graphemes::count(reduced) < characters) return reduced;
  return Graphemes::prefix(digest, characters * 2 / 3);
}

QStringList LectureSummaryEngine::keyPoints(const QString& answer, const std::vector<LectureSection>& sections) const {
  QStringList kept;
  for (const QString& candidate : LectureSummaryParser::bullets(LectureSummaryParser::splitLines(answer))) {
    const qsizetype characters = Graphemes::count(candidate);
    // A key point must be 12 to maxPointCharacters characters long, not a template echo, not
    // already kept and not the same as a section title. At most seven are kept.
    if (characters < 12 || characters > LectureSummaryParser::maxPointCharacters) continue;
    if (LectureSummaryParser::isTemplateEcho(candidate) || kept.contains(candidate)) continue;
    const bool isTitle = std::any_of(sections.begin(), sections.end(),
                                     [&](const LectureSection& section) { return section.title == candidate; });
    if (isTitle) continue;
    kept << candidate;
    if (kept.size() == maxKeyPoints) return kept;
  }
  // When the answer yields no point, the first point of each section stands in, up to seven.
  if (!kept.isEmpty()) return kept;
  for (const LectureSection& section : sections) {
    if (!section.points.isEmpty()) kept << section.points.first();
    if (kept.size() == maxKeyPoints) break;
  }
  return kept;
}
