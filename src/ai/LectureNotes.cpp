// Part notes and their reduction to a digest that fits the model.

#include "ai/LectureSummaryEngine.h"

#include "ai/Graphemes.h"
#include "ai/LectureSummaryPrompts.h"

using namespace Qt::StringLiterals;

namespace {

// A part is split only when its text is longer than this, and at most
// twice (into quarters).
constexpr int minSplitCharacters = 200;
// Depths 0 and 1 may split, so the deepest pieces are quarters at depth 2.
constexpr int maxSplitDepth = 1;
constexpr int maxNotePoints = 4;
// Cuts when the model could not merge.
constexpr int mergeFallbackCharacters = 300;
// Each note is cut to this length when a merge pass fails to lower the note count.
constexpr int stalledPassCharacters = 400;
// The test for this comes after the length check, so merges run at passes 0 to 3 (four passes)
// before an oversized join is returned as it is.
constexpr int maxExtraPasses = 3;

QString firstNonEmptyLine(const QString& text) {
  for (const QString& line : LectureSummaryParser::splitLines(text)) {
    if (!line.trimmed().isEmpty()) return line;
  }
  return {};
}

QString joinCut(const QStringList& notes, int characters, const QString& separator) {
  QStringList cut;
  for (const QString& note : notes) cut << Graphemes::prefix(note, characters);
  return cut.join(separator);
}

}  // namespace

std::optional<LectureSummaryParser::SectionNote> LectureSummaryEngine::summarizeSection(const QString& text,
                                                                                        int depth) {
  const LanguageModelReply reply = ask(LectureSummaryPrompts::part(language_) + u'\n' + text);
  if (reply.outcome == LanguageModelReply::Outcome::answered) return LectureSummaryParser::sectionNote(reply.text);

  const qsizetype characters = Graphemes::count(text);
  // Only a context overflow on text longer than 200 characters, at depth 0 or 1, is split. Any
  // other failure gives nothing.
  if (reply.outcome != LanguageModelReply::Outcome::contextOverflow || depth > maxSplitDepth ||
      characters <= minSplitCharacters) {
    return std::nullopt;
  }
  // The halves are cut by characters, while the second half starts at the first half's code-unit
  // length. For 301 characters, the first half gets 150 and the second gets the other 151.
  const QString firstHalf = Graphemes::prefix(text, characters / 2);
  const std::optional<LectureSummaryParser::SectionNote> first = summarizeSection(firstHalf, depth + 1);
  const std::optional<LectureSummaryParser::SectionNote> second =
      summarizeSection(text.mid(firstHalf.size()), depth + 1);
  // When both halves succeed, the note keeps the first half's title and up to four points, with
  // the first half's points first. When only one half succeeds, its note stands alone.
  if (first && second) return LectureSummaryParser::SectionNote{first->title, (first->points + second->points).mid(0, maxNotePoints)};
  return first ? first : second;
}

QString LectureSummaryEngine::reduceNotes(const QStringList& notes, int limit) {
  QStringList working = notes;
  for (int passes = 0;; ++passes) {
    const QString joined = working.join(u"\n\n"_s);
    if (Graphemes::count(joined) <= limit) return joined;
    if (working.size() < 2 || passes > maxExtraPasses) return joined;

    QStringList merged;
    QStringList batch;
    qsizetype total = 0;
    for (const QString& note : working) {
      const qsizetype characters = Graphemes::count(note);
      // A batch closes before the note that would push it past the limit. A note longer than the
      // limit still forms a batch of its own and comes back from merge unchanged. The running
      // total leaves out the separators.
      if (!batch.isEmpty() && total + characters > limit) {
        merged << merge(batch);
        batch.clear();
        total = 0;
      }
      batch << note;
      total += characters;
    }
    if (!batch.isEmpty()) merged << merge(batch);

    // A pass that ends with as many notes as it began with (every batch held one note) cannot
    // converge, so each note is cut to 400 characters instead.
    if (merged.size() >= working.size()) return joinCut(merged, stalledPassCharacters, u"\n\n"_s);
    working = merged;
  }
}

QString LectureSummaryEngine::merge(const QStringList& batch) {
  if (batch.size() == 1) return batch.first();
  // The heading, for example the "[mm:ss] title" line of a part note, is taken from the first note
  // and set above the model's bullets.
  const QString heading = firstNonEmptyLine(batch.first());
  const LanguageModelReply reply =
      ask(LectureSummaryPrompts::merge(language_) + u"\n\n"_s + batch.join(u"\n\n"_s));
  if (reply.outcome == LanguageModelReply::Outcome::answered) {
    QStringList kept;
    for (const QString& line : LectureSummaryParser::bullets(LectureSummaryParser::splitLines(reply.text))) {
      if (LectureSummaryParser::isUsablePoint(line)) kept << u"- "_s + line;
    }
    if (!kept.isEmpty()) return heading + u'\n' + kept.join(u'\n');
  }
  // When the model fails or gives no usable bullet, the batch is kept with each note cut to 300
  // characters, one line apart, so merge always returns text.
  return joinCut(batch, mergeFallbackCharacters, u"\n"_s);
}
