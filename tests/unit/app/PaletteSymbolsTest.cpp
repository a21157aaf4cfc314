// The drawing palette draws its icons from the views' icon table, in the
// views' icon font.
#include "app/workspace/PaletteSymbols.h"

#include "overlay/annotation/AnnotationToolMode.h"
#include "ui/IconFont.h"
#include "ui/SymbolGlyphs.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Takes three fixed names plus every annotation tool's icon name, and expects each one to resolve
// to a glyph of the icon font whose character is the table's code point for that name.
TEST(PaletteSymbols, everyIconThePaletteDrawsIsAGlyphOfTheViewsIconFont) {
  // Stops at once when the family is empty, since every later font comparison would fail the same
  // way.
  ASSERT_FALSE(IconFont::family().isEmpty()) << "the icon font " << IconFont::filePath << " is not installed";
  QStringList names{u"arrow.uturn.backward"_s, u"trash"_s, u"xmark"_s};
  for (const AnnotationToolMode tool : allCases(AnnotationToolMode{})) names << iconName(tool);

  const PaletteSymbolSource symbols = paletteSymbolsFromIconTable();
  for (const QString& name : names) {
    const std::optional<PaletteSymbol> symbol = symbols(name);
    ASSERT_TRUE(symbol) << name.toStdString();
    EXPECT_EQ(symbol->fontFamily, IconFont::family()) << name.toStdString();
    EXPECT_EQ(symbol->glyph, QChar(*symbolCodePoint(name))) << name.toStdString();
  }
}

TEST(PaletteSymbols, aNameTheTableDoesNotKnowDrawsNothing) {
  // An unknown name yields an empty optional rather than a fallback glyph.
  EXPECT_FALSE(paletteSymbolsFromIconTable()(u"no.such.symbol"_s));
}

}  // namespace
