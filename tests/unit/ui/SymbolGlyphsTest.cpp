/*
 * Checks that the symbol names used across the UI map to glyphs of the bundled icon font, from
 * three directions. Every name in a hand-kept list has a code point that the font supports. Every
 * name found in the QML sources is in the lookup table. The table holds nothing outside the list.
 * The list therefore has to change together with the table and the views. A last test checks that
 * the QML-facing Symbols object returns the glyph or an empty string, and reports the icon font's
 * family.
 */
#include "ui/IconFont.h"
#include "ui/SymbolGlyphs.h"
#include "ui/Symbols.h"

#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QRawFont>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Every symbol name the program's windows, panels and overlays name.
const QStringList usedSymbolNames = {
    u"alarm.fill"_s, u"alarm.waves.left.and.right.fill"_s,
    u"antenna.radiowaves.left.and.right"_s, u"arrow.clockwise"_s, u"arrow.clockwise.circle.fill"_s,
    u"arrow.counterclockwise"_s, u"arrow.left.circle"_s, u"arrow.right"_s, u"arrow.triangle.branch"_s,
    u"arrow.up.forward.app"_s, u"arrow.up.right"_s, u"arrow.uturn.backward"_s, u"aspectratio"_s, u"bolt.fill"_s,
    u"bolt.horizontal.circle.fill"_s, u"book.pages.fill"_s, u"brain.head.profile"_s, u"calendar"_s,
    u"calendar.badge.clock"_s, u"camera.fill"_s, u"captions.bubble.fill"_s, u"checkmark"_s, u"checkmark.circle.fill"_s,
    u"checkmark.seal.fill"_s, u"checkmark.shield.fill"_s, u"chevron.down"_s, u"chevron.up"_s, u"circle"_s,
    u"circle.dashed.inset.filled"_s, u"clock"_s,
    u"clock.badge.checkmark"_s, u"command.square.fill"_s, u"cursorarrow"_s, u"display"_s,
    u"display.2"_s, u"doc.badge.gearshape.fill"_s, u"doc.fill"_s, u"doc.on.doc"_s, u"doc.text.magnifyingglass"_s,
    u"dot.radiowaves.left.and.right"_s, u"exclamationmark.bubble.fill"_s, u"exclamationmark.shield.fill"_s,
    u"exclamationmark.triangle.fill"_s, u"externaldrive.badge.exclamationmark"_s,
    u"externaldrive.fill.badge.checkmark"_s, u"eye.fill"_s,
    u"eye.slash.circle.fill"_s, u"eye.slash.fill"_s, u"film.fill"_s, u"film.stack"_s,
    u"film.stack.fill"_s, u"folder"_s, u"folder.badge.gearshape"_s, u"folder.badge.plus"_s, u"folder.fill"_s,
    u"gamecontroller.fill"_s, u"gearshape.2.fill"_s, u"gearshape.fill"_s, u"globe"_s, u"hand.point.up.left.fill"_s,
    u"hand.raised.shield.fill"_s, u"headphones"_s, u"hifispeaker.fill"_s, u"highlighter"_s, u"info.circle"_s,
    u"info.circle.fill"_s, u"internaldrive"_s, u"key.fill"_s, u"keyboard.fill"_s, u"light.max"_s, u"link.circle.fill"_s,
    u"macwindow.on.rectangle"_s, u"mic.circle.fill"_s, u"mic.fill"_s, u"mic.slash.fill"_s, u"moon.zzz.fill"_s,
    u"pause.circle.fill"_s, u"pause.fill"_s, u"pencil.and.scribble"_s,
    u"pencil.tip"_s, u"person.crop.circle.badge.plus"_s, u"photo.fill"_s, u"photo.stack"_s, u"play.fill"_s,
    u"play.rectangle.fill"_s, u"plus"_s, u"power"_s, u"record.circle"_s, u"record.circle.fill"_s, u"rectangle"_s,
    u"scissors"_s, u"scissors.badge.ellipsis"_s, u"seal.fill"_s, u"slider.horizontal.3"_s,
    u"slider.horizontal.below.waveform"_s, u"sparkles"_s,
    u"sparkles.rectangle.stack.fill"_s, u"sparkles.tv.fill"_s, u"speaker.slash.fill"_s, u"speaker.wave.1.fill"_s,
    u"speaker.wave.2.bubble.fill"_s, u"speaker.wave.2.fill"_s, u"speaker.wave.3.fill"_s, u"stop.fill"_s,
    u"target"_s, u"textformat.123"_s, u"trash"_s,
    u"tray"_s, u"video.circle.fill"_s,
    u"video.fill"_s, u"viewfinder"_s, u"wand.and.stars"_s, u"waveform.and.mic"_s, u"waveform.badge.magnifyingglass"_s,
    u"waveform.circle.fill"_s, u"wrench.and.screwdriver.fill"_s, u"xmark"_s, u"xmark.circle.fill"_s,
};

// The names the views' QML files ask for, read from the sources.
QStringList namesInViews() {
  // Captures the value of a `name:` or `symbol:` property written as a quoted run of lowercase
  // letters, digits and dots. Names built at run time or set under other properties are not found.
  // The static keeps one compiled pattern across calls.
  static const QRegularExpression symbolUse(uR"re((?:name|symbol):\s*"([a-z0-9.]+)")re"_s);
  QStringList names;
  // Walks every .qml file below the source directory given by the build macro, including
  // subdirectories.
  QDirIterator files(QStringLiteral(BRIVORA_UI_SOURCE_DIR), {u"*.qml"_s}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    // EXPECT rather than ASSERT, so an unreadable file is reported and the walk goes on. That file
    // then adds no names.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    for (const auto& match : symbolUse.globalMatch(QString::fromUtf8(file.readAll()))) names << match.captured(1);
  }
  return names;
}

TEST(SymbolGlyphsTest, EveryNameTheProgramUsesHasAGlyphOfTheIconFont) {
  const QString family = IconFont::family();
  // An empty family means the font did not load. The message names the file path.
  ASSERT_FALSE(family.isEmpty()) << "icon font missing at " << IconFont::filePath;
  // A QRawFont is built from the family so that supportsCharacter asks that font alone, without
  // the font fallback that text rendering uses.
  const QRawFont font = QRawFont::fromFont(QFont(family));
  ASSERT_TRUE(font.isValid());
  for (const QString& name : usedSymbolNames) {
    const auto codePoint = symbolCodePoint(name);
    ASSERT_TRUE(codePoint.has_value()) << name.toStdString();
    EXPECT_TRUE(font.supportsCharacter(QChar(*codePoint))) << name.toStdString();
  }
}

TEST(SymbolGlyphsTest, EveryNameInTheViewsIsInTheTable) {
  const QStringList names = namesInViews();
  // Guards against a changed pattern or directory letting the loop below pass with nothing
  // checked.
  ASSERT_FALSE(names.isEmpty());
  for (const QString& name : names) EXPECT_TRUE(symbolCodePoint(name).has_value()) << name.toStdString();
}

TEST(SymbolGlyphsTest, TheTableHoldsOnlyNamesThatAreUsed) {
  for (const SymbolGlyph& glyph : allSymbolGlyphs()) {
    // The table's names are UTF-16 views, copied into a QString for the list lookup.
    const QString name = QString::fromUtf16(glyph.symbolName.data(), glyph.symbolName.size());
    EXPECT_TRUE(usedSymbolNames.contains(name)) << name.toStdString();
  }
}

TEST(SymbolGlyphsTest, QmlLookupGivesTheGlyphOrNothing) {
  const Symbols symbols;
  // The lookup must give the one-character string of the table's code point, and an empty string
  // for an unknown name.
  EXPECT_EQ(symbols.glyph(u"mic.fill"_s), QString(QChar(*symbolCodePoint(u"mic.fill"))));
  EXPECT_TRUE(symbols.glyph(u"no.such.symbol"_s).isEmpty());
  EXPECT_EQ(symbols.fontFamily(), IconFont::family());
}

}  // namespace
