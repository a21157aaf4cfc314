// Reading a recording's SubRip subtitles back into timed cues.

#include "ai/AILectureSummarizer.h"

#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString trimmedOfSpaces(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  auto isSpace = [](QChar c) { return c == u' ' || c == u'\t'; };
  while (begin < end && isSpace(text[begin])) ++begin;
  while (end > begin && isSpace(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

// A decimal number in plain notation: no infinities, no NaN, no hexadecimal
// and no white space inside a piece.
std::optional<double> decimalNumber(const QString& piece) {
  static const QRegularExpression decimal(u"^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"_s);
  if (!decimal.match(piece).hasMatch()) return std::nullopt;
  bool ok = false;
  const double value = piece.toDouble(&ok);
  if (!ok) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> AILectureSummarizer::parseSRTTime(const QString& text) {
  const QString normalised = trimmedOfSpaces(text).replace(u',', u'.');
  const QStringList pieces = normalised.split(u':', Qt::SkipEmptyParts);
  if (pieces.size() != 3) return std::nullopt;
  double parts[3];
  for (int i = 0; i < 3; ++i) {
    const std::optional<double> value = decimalNumber(pieces[i]);
    if (!value) return std::nullopt;
    parts[i] = *value;
  }
  const double seconds = parts[0] * 3600 + parts[1] * 60 + parts[2];
  // A time that is not a finite number would make every later step
  // (part spans, clock texts) meaningless.
  if (!std::isfinite(seconds)) return std::nullopt;
  return seconds;
}

std::vector<LectureSummaryCue> AILectureSummarizer::parseSRT(const QString& text) {
  std::vector<LectureSummaryCue> cues;
  QString unified = text;
  unified.replace(u"\r\n"_s, u"\n"_s);
  for (const QString& block : unified.split(u"\n\n"_s)) {
    const QStringList lines = block.split(u'\n', Qt::SkipEmptyParts);
    qsizetype timing = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (lines[i].contains(u"-->"_s)) {
        timing = i;
        break;
      }
    }
    if (timing == -1) continue;
    const QStringList times = lines[timing].split(u"-->"_s);
    if (times.size() != 2) continue;
    const std::optional<double> start = parseSRTTime(times[0]);
    const std::optional<double> end = parseSRTTime(times[1]);
    if (!start || !end) continue;
    const QString cueText = trimmedOfSpaces(lines.mid(timing + 1).join(u' '));
    if (cueText.isEmpty()) continue;
    cues.push_back({*start, *end, cueText});
  }
  return cues;
}
