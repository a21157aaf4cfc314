/*
 * Resolves a panel's view resource, falling back to a placeholder view when the resource is
 * absent.
 */
#include "app/panels/PanelContent.h"

#include <QFile>

namespace PanelContent {

QUrl viewSource(const QString& viewFileName) {
  const QString view = QStringLiteral(":/Brivora/Ui/") + viewFileName;
  // Adding "qrc" to the ":/..." path turns it into a qrc: URL.
  if (QFile::exists(view)) return QUrl(QStringLiteral("qrc") + view);
  return QUrl(QStringLiteral("qrc:/brivora/shell/PanelPlaceholder.qml"));
}

}  // namespace PanelContent
