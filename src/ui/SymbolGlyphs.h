#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <span>
#include <string_view>

// The symbol names the views use for their icons, each drawn as one glyph
// of the Material Icons font. The one table every view reads.
struct SymbolGlyph {
  std::u16string_view symbolName;
  // The font's own name for the glyph, to keep the table readable.
  std::u16string_view materialName;
  char16_t codePoint;
};

std::span<const SymbolGlyph> allSymbolGlyphs();
// The glyph drawn for the symbol; none for a name the table does not know.
std::optional<char16_t> symbolCodePoint(QStringView symbolName);
