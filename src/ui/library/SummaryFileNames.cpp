/*
 * Builds summary paths beside the media from its directory and completeBaseName, so /a/talk.v2.mp4
 * becomes /a/talk.v2_summary.md under English. pathToWrite gives the current language's name, and
 * pathsToLookIn gives both names, current first.
 */
#include "ui/library/SummaryFileNames.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace SummaryFileNames {

QString pathFor(const QString& mediaPath, AppLanguage language) {
  const QFileInfo media(mediaPath);
  const QString suffix = language == AppLanguage::ko ? u"_요약"_s : u"_summary"_s;
  return QDir(media.path()).filePath(media.completeBaseName() + suffix + u".md"_s);
}

QString pathToWrite(const QString& mediaPath) { return pathFor(mediaPath, L10n::current()); }

QStringList pathsToLookIn(const QString& mediaPath) {
  const AppLanguage current = L10n::current();
  // With two languages, the other is whichever one is not current.
  const AppLanguage other = current == AppLanguage::ko ? AppLanguage::en : AppLanguage::ko;
  return {pathFor(mediaPath, current), pathFor(mediaPath, other)};
}

}  // namespace SummaryFileNames
