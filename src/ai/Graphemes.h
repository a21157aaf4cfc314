#pragma once

#include <QString>

// Counting and cutting text by user-perceived characters (grapheme
// clusters): a Hangul syllable, a letter with its accents, an emoji with its
// modifiers and joiners, or a CR LF pair each count as one.
namespace Graphemes {

qsizetype count(const QString& text);

// The first `n` characters (all of them when there are fewer).
QString prefix(const QString& text, qsizetype n);

// Where `needle` first occurs in `text` (exactly, case-sensitive) beginning
// and ending on character boundaries, so no character is cut in two; -1 when
// it does not occur so.
qsizetype indexOf(const QString& text, const QString& needle);

}  // namespace Graphemes
