#pragma once

#include "core/Localization.h"

#include <QString>
#include <QStringList>

// Where a recording's lecture summary lies: beside it, its base name (the
// last extension dropped) followed by "_요약" or "_summary" by the interface
// language, with the extension md.
namespace SummaryFileNames {

QString pathFor(const QString& mediaPath, AppLanguage language);

// The name a new summary is written under: the current language's.
QString pathToWrite(const QString& mediaPath);

// Where an existing summary may be, the current language's name first: a
// summary written before a language switch is still found.
QStringList pathsToLookIn(const QString& mediaPath);

}  // namespace SummaryFileNames
