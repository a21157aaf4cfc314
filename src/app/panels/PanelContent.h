#pragma once

#include <QString>
#include <QUrl>

// The QML root a panel hosts: the view file of the views' module when it is
// there, else a plain dark placeholder of the panel's size.
namespace PanelContent {

QUrl viewSource(const QString& viewFileName);

}  // namespace PanelContent
