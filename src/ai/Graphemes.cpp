/*
 * Counts, cuts and searches text by user-perceived characters, using the grapheme boundaries of
 * QTextBoundaryFinder. Each function builds its own finder, so the functions share no state.
 */
#include "ai/Graphemes.h"

#include <QTextBoundaryFinder>

namespace Graphemes {

qsizetype count(const QString& text) {
  if (text.isEmpty()) return 0;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype n = 0;
  while (finder.toNextBoundary() != -1) ++n;
  return n;
}

QString prefix(const QString& text, qsizetype n) {
  if (n <= 0) return {};
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype end = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const qsizetype next = finder.toNextBoundary();
    if (next == -1) break;
    end = next;
  }
  return text.left(end);
}

qsizetype indexOf(const QString& text, const QString& needle) {
  if (needle.isEmpty()) return -1;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  // Raw matches are tried from left to right. A match is kept only when both its start and its end
  // fall on grapheme boundaries, so a match that ends before a combining accent is passed over.
  for (qsizetype at = text.indexOf(needle); at != -1; at = text.indexOf(needle, at + 1)) {
    finder.setPosition(at);
    if (!finder.isAtBoundary()) continue;
    finder.setPosition(at + needle.size());
    if (finder.isAtBoundary()) return at;
  }
  return -1;
}

}  // namespace Graphemes
