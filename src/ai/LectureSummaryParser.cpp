/*
 * Turns the model's free-form answers into structured pieces: bullets lifted from list lines, a
 * part note with a title and up to four distinct points, and a fill-in-the-blank item built from a
 * fact and a keyword. Lines are split on every Unicode line break. `clean` removes bold markers
 * and trims, and isTemplateEcho drops lines that repeat the prompt's placeholders or parenthesized
 * hints. A part title comes first from a labelled line, then from the first short plain line, and
 * last from the first 24 characters of the first point.
 */
#include "ai/LectureSummaryParser.h"

#include "ai/Graphemes.h"

#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace LectureSummaryParser {

namespace {

const QStringList listMarkers = {u"- "_s, u"• "_s, u"* "_s, u"· "_s};
const QStringList titlePrefixes = {u"제목:"_s, u"TITLE:"_s, u"Title:"_s, u"タイトル:"_s};
const QStringList echoPhrases = {
    u"key point 1"_s,        u"key point 2"_s,       u"key point 3"_s,      u"short topic title"_s,
    u"do not copy a transcript"_s, u"in your own words"_s, u"at most 20 words"_s, u"핵심 내용 1"_s,
    u"핵심 내용 2"_s,         u"핵심 내용 3"_s,        u"15자 안팎"_s,         u"40자 안팎"_s,
    u"녹취록 문장을"_s,
};

bool isSpaceOrTab(QChar c) { return c == u' ' || c == u'\t'; }

// Only spaces and tabs are trimmed, unlike QString::trimmed, which also removes line breaks and
// other whitespace.
QString trimmedOfSpaces(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && isSpaceOrTab(text[begin])) ++begin;
  while (end > begin && isSpaceOrTab(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

QString trimmedOf(const QString& text, const QString& characters) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && characters.contains(text[begin])) ++begin;
  while (end > begin && characters.contains(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

const QString* leadingMarker(const QString& line) {
  for (const QString& marker : listMarkers) {
    if (line.startsWith(marker)) return &marker;
  }
  return nullptr;
}

// A line is an item only when it starts with a list marker or with a number followed by "." or
// ")". After a marker, every stacked marker is stripped, so "- • x" gives "x". Any other line
// gives nothing.
std::optional<QString> item(const QString& rawLine) {
  QString line = trimmedOfSpaces(rawLine);
  if (leadingMarker(line)) {
    while (const QString* marker = leadingMarker(line)) line = trimmedOfSpaces(line.mid(marker->size()));
    return clean(line);
  }
  static const QRegularExpression numbered(u"^\\d+[\\.\\)]\\s*"_s, QRegularExpression::UseUnicodePropertiesOption);
  const QRegularExpressionMatch match = numbered.match(line);
  if (match.hasMatch()) return clean(line.mid(match.capturedEnd()));
  return std::nullopt;
}

std::optional<QString> titleByPrefix(const QStringList& lines) {
  for (const QString& line : lines) {
    const QString cleaned = clean(line);
    std::optional<QString> title;
    for (const QString& prefix : titlePrefixes) {
      if (cleaned.startsWith(prefix)) title = clean(cleaned.mid(prefix.size()));
    }
    // A prefix with nothing after it names no topic: keep looking (here and
    // by position), so the part's heading is never empty.
    if (title && !title->isEmpty() && !isTemplateEcho(*title)) return title;
  }
  return std::nullopt;
}

// A title prefix with nothing after it.
bool isBarePrefix(const QString& cleanedLine) {
  for (const QString& prefix : titlePrefixes) {
    if (cleanedLine.startsWith(prefix) && clean(cleanedLine.mid(prefix.size())).isEmpty()) return true;
  }
  return false;
}

// Only the first line that is not blank, a bare prefix, a list item or an echo is considered. It
// becomes the title if it has at most 30 characters; otherwise there is no title by position.
std::optional<QString> titleByPosition(const QStringList& lines) {
  for (const QString& line : lines) {
    const QString cleaned = clean(line);
    if (isBarePrefix(cleaned)) continue;
    const QString candidate = trimmedOf(cleaned, u"#: "_s);
    if (candidate.isEmpty() || bullets({candidate}).size() == 1 || isTemplateEcho(candidate)) continue;
    if (Graphemes::count(candidate) <= 30) return candidate;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

QString clean(const QString& text) { return QString(text).remove(u"**"_s).trimmed(); }

QStringList bullets(const QStringList& lines) {
  QStringList items;
  for (const QString& line : lines) {
    const std::optional<QString> found = item(line);
    if (found && !found->isEmpty()) items.append(*found);
  }
  return items;
}

bool isTemplateEcho(const QString& text) {
  const QString trimmed = trimmedOfSpaces(text);
  // A line wrapped entirely in parentheses is taken as a hint echoed from the prompt.
  if (trimmed.startsWith(u'(') && trimmed.endsWith(u')')) return true;
  // Phrases are matched in lower case, so "Key Point 1" also counts.
  const QString lowered = trimmed.toLower();
  for (const QString& phrase : echoPhrases) {
    if (lowered.contains(phrase)) return true;
  }
  return false;
}

bool isUsablePoint(const QString& text) {
  const qsizetype characters = Graphemes::count(text);
  return characters >= 4 && characters <= maxPointCharacters && !isTemplateEcho(text);
}

QStringList splitLines(const QString& text) {
  static const QRegularExpression lineBreak(u"[\\n\\r\\x{0B}\\x{0C}\\x{85}\\x{2028}\\x{2029}]"_s);
  return text.split(lineBreak);
}

std::optional<SectionNote> sectionNote(const QString& answer) {
  const QStringList lines = splitLines(answer);
  std::optional<QString> title = titleByPrefix(lines);
  if (!title) title = titleByPosition(lines);

  QStringList points;
  QSet<QString> seen;
  for (const QString& candidate : bullets(lines)) {
    if (!isUsablePoint(candidate)) continue;
    // Duplicates are found without regard to case, and the first spelling is kept.
    const QString key = candidate.toLower();
    if (seen.contains(key)) continue;
    seen.insert(key);
    points.append(candidate);
    if (points.size() == 4) break;
  }
  // A note needs at least one usable point; a title alone gives nothing.
  if (points.isEmpty()) return std::nullopt;
  if (!title) title = Graphemes::prefix(points.first(), 24);
  return SectionNote{*title, points};
}

std::optional<LectureQuizItem> clozeItem(const QString& fact, const QString& rawKeyword) {
  QString keyword;
  for (const QString& line : splitLines(rawKeyword)) {
    const QString cleaned = clean(line);
    if (!cleaned.isEmpty()) {
      keyword = cleaned;
      break;
    }
  }
  // Quotes, brackets, periods, colons, dashes and spaces are trimmed from the first non-empty
  // line. Then a leading answer label and its colon are removed.
  keyword = trimmedOf(keyword, u"\"'“”‘’「」.:：- "_s);
  static const QRegularExpression label(u"^(정답|낱말|핵심 낱말|답)\\s*[:：]\\s*"_s,
                                        QRegularExpression::UseUnicodePropertiesOption);
  keyword.remove(label);

  const qsizetype keywordCharacters = Graphemes::count(keyword);
  // The keyword must have 2 to 20 characters and occur in the fact on character boundaries, and
  // the fact must be at least 8 characters longer than the keyword.
  if (keywordCharacters < 2 || keywordCharacters > 20) return std::nullopt;
  const qsizetype at = Graphemes::indexOf(fact, keyword);
  if (at == -1) return std::nullopt;
  if (Graphemes::count(fact) < keywordCharacters + 8) return std::nullopt;
  QString question = fact;
  // `at` and keyword.size() are both code-unit values, so replace blanks out exactly the first
  // boundary-aligned occurrence.
  question.replace(at, keyword.size(), u"＿＿＿"_s);
  return LectureQuizItem{question, keyword};
}

}  // namespace LectureSummaryParser
