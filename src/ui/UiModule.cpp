#include "ui/UiModule.h"

#include "ui/ControlAccessibility.h"
#include "ui/IconFont.h"

#include <QtQml/qqmlextensionplugin.h>

// The module is linked statically: its plugin must be imported by name.
Q_IMPORT_QML_PLUGIN(Brivora_UiPlugin)

void initializeUiModule() {
  IconFont::family();
  installControlAccessibility();
}
