/*
 * Gives each palette tool three string forms: a raw identifier, an icon symbol name and a short
 * title built through tr from Korean and English text. Each switch covers every enumerator, so the
 * trailing empty return is reached only for a value outside the enum.
 */
#include "overlay/annotation/AnnotationToolMode.h"

#include "core/Localization.h"

// Fixed ASCII strings that do not depend on the language, unlike shortTitle.
QString rawValue(AnnotationToolMode tool) {
  switch (tool) {
    case AnnotationToolMode::cursor: return QStringLiteral("cursor");
    case AnnotationToolMode::laser: return QStringLiteral("laser");
    case AnnotationToolMode::highlighter: return QStringLiteral("highlighter");
    case AnnotationToolMode::pen: return QStringLiteral("pen");
    case AnnotationToolMode::arrow: return QStringLiteral("arrow");
    case AnnotationToolMode::rect: return QStringLiteral("rect");
  }
  return {};
}

QString iconName(AnnotationToolMode tool) {
  switch (tool) {
    case AnnotationToolMode::cursor: return QStringLiteral("cursorarrow");
    case AnnotationToolMode::laser: return QStringLiteral("light.max");
    case AnnotationToolMode::highlighter: return QStringLiteral("highlighter");
    case AnnotationToolMode::pen: return QStringLiteral("pencil.tip");
    case AnnotationToolMode::arrow: return QStringLiteral("arrow.up.right");
    case AnnotationToolMode::rect: return QStringLiteral("rectangle");
  }
  return {};
}

QString shortTitle(AnnotationToolMode tool) {
  switch (tool) {
    // tr takes the Korean text and the English text as its two arguments; which of them comes back
    // is decided in the localization code at each call, so the title follows a language change
    // without being stored.
    case AnnotationToolMode::cursor: return tr(QStringLiteral("마우스"), QStringLiteral("Cursor"));
    case AnnotationToolMode::laser: return tr(QStringLiteral("레이저"), QStringLiteral("Laser"));
    case AnnotationToolMode::highlighter: return tr(QStringLiteral("형광펜"), QStringLiteral("Highlight"));
    case AnnotationToolMode::pen: return tr(QStringLiteral("펜"), QStringLiteral("Pen"));
    case AnnotationToolMode::arrow: return tr(QStringLiteral("화살표"), QStringLiteral("Arrow"));
    case AnnotationToolMode::rect: return tr(QStringLiteral("박스"), QStringLiteral("Box"));
  }
  return {};
}
