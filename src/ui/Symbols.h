#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The icon table for QML: `Text { font.family: Symbols.fontFamily; text:
// Symbols.glyph("mic.fill") }` draws the symbol.
class Symbols : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
 public:
  explicit Symbols(QObject* parent = nullptr);

  QString fontFamily() const;
  // The glyph of a symbol name; empty, with a warning, for an unknown name.
  Q_INVOKABLE QString glyph(const QString& symbolName) const;
};
