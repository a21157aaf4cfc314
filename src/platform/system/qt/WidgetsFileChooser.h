#pragma once

#include "platform/system/FileChooser.h"

// Qt's own file dialog, run modally: it shows the prompt on its button and
// the message as its title on every desktop, which a native dialog may not.
// Needs a QApplication; without one every choice reports a cancel.
class WidgetsFileChooser final : public FileChooser {
 public:
  std::optional<QString> chooseFolder(const Panel& panel) override;
  std::optional<QString> chooseFile(const Panel& panel, const QStringList& extensions) override;
};
