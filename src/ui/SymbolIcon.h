#pragma once

#include <QColor>
#include <QIcon>
#include <QStringView>

// A symbol of the icon table drawn as an icon, for what is not QML (the
// tray). A null icon for an unknown name.
QIcon symbolIcon(QStringView symbolName, const QColor& colour, int pixelSize = 64);
