#pragma once

#include "platform/system/DesktopSettings.h"

#include <QString>
#include <QStringList>

#include <vector>

// Starts the first installed settings program that has the panel: GNOME's
// control centre, then KDE's system settings, then the PulseAudio mixer for
// sound. Each runs detached, with fixed arguments, and comes to the front by
// itself.
class DesktopSettingsLauncher final : public DesktopSettings {
 public:
  struct Command {
    QString program;
    QStringList arguments;
  };

  bool open(Panel panel) override;

  // The commands tried for a panel, in order.
  static std::vector<Command> candidates(Panel panel);
};
