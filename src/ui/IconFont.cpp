/*
 * Loads the icon font file on first call and keeps its first family name, or an empty name with a
 * warning when loading failed.
 */
#include "ui/IconFont.h"

#include <QFontDatabase>
#include <QStringList>
#include <QtDebug>

namespace IconFont {

QString family() {
  // The static is initialized once; a failed load is never retried.
  static const QString loaded = [] {
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(filePath));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
      qWarning("icon font %s could not be loaded: icons stay blank", filePath);
      return QString();
    }
    return families.first();
  }();
  return loaded;
}

}  // namespace IconFont
