#pragma once

#include "ai/LectureSummaryTypes.h"

#include <QString>
#include <QStringList>

#include <optional>

// Reads the model's free-text answers, which only roughly follow the asked
// format: list markers vary, bold marks appear, and lines may echo the
// prompt's own instructions. Pure functions; character counts are of
// user-perceived characters.
namespace LectureSummaryParser {

// A part note: a short topic title and one to four usable points.
struct SectionNote {
  QString title;
  QStringList points;

  bool operator==(const SectionNote&) const = default;
};

// The longest usable point, in characters.
inline constexpr int maxPointCharacters = 220;

// The text without bold marks ("**"), trimmed.
QString clean(const QString& text);

// The list items among the lines, without their markers ("- ", "• ", "* ",
// "· ", or one "1." / "1)" number), cleaned; other lines are dropped.
QStringList bullets(const QStringList& lines);

// A line that repeats the prompt's template instead of answering: wrapped in
// parentheses, or holding one of the template's phrases.
bool isTemplateEcho(const QString& text);

// 4 to 220 characters and no template echo.
bool isUsablePoint(const QString& text);

// The answer at every kind of line break.
QStringList splitLines(const QString& text);

// A part note from the answer to the part prompt; nothing without a usable
// point. A title is never empty: without one the first point lends its start.
std::optional<SectionNote> sectionNote(const QString& answer);

// A quiz item from a sentence and the model's answer naming its key word;
// nothing when the word is unusable or not in the sentence.
std::optional<LectureQuizItem> clozeItem(const QString& fact, const QString& rawKeyword);

}  // namespace LectureSummaryParser
