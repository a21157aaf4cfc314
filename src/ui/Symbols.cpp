/*
 * The QML singleton that turns a symbol name into the text and font family that draw it as an
 * icon.
 */
#include "ui/Symbols.h"

#include "ui/IconFont.h"
#include "ui/SymbolGlyphs.h"

#include <QtDebug>

Symbols::Symbols(QObject* parent) : QObject(parent) {}

QString Symbols::fontFamily() const { return IconFont::family(); }

QString Symbols::glyph(const QString& symbolName) const {
  const auto codePoint = symbolCodePoint(symbolName);
  // An unknown name yields an empty string, so the Text shows nothing, and the warning names the
  // symbol.
  if (!codePoint) {
    qWarning() << "no icon for the symbol" << symbolName;
    return {};
  }
  return QString(QChar(*codePoint));
}
