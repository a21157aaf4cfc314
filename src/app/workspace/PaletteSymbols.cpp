/*
 * Supplies the drawing palette's symbols from the shared icon table and icon font.
 */
#include "app/workspace/PaletteSymbols.h"

#include "ui/IconFont.h"
#include "ui/SymbolGlyphs.h"

PaletteSymbolSource paletteSymbolsFromIconTable() {
  return [](const QString& symbolName) -> std::optional<PaletteSymbol> {
    const std::optional<char16_t> codePoint = symbolCodePoint(symbolName);
    const QString family = IconFont::family();
    // A missing code point or an empty font family yields no symbol. The family is looked up on
    // each call.
    if (!codePoint || family.isEmpty()) return std::nullopt;
    return PaletteSymbol{family, QChar(*codePoint)};
  };
}
